#include "core/file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace vnt {
namespace {

constexpr mode_t new_file_mode = 0644;

}  // namespace

file_replacement::file_replacement(std::filesystem::path target) : target_(std::move(target))
{
    if (target_.empty()) {
        return;
    }
    temp_name_ = target_.native() + ".XXXXXX";
    const int fd = ::mkostemp(temp_name_.data(), O_CLOEXEC);
    if (fd < 0) {
        temp_name_.clear();
        return;
    }
    // The replacement keeps the old file's permissions.
    struct stat old {};
    const mode_t mode = ::stat(target_.c_str(), &old) == 0 ? (old.st_mode & 07777) : new_file_mode;
    stream_ = ::fchmod(fd, mode) == 0 ? ::fdopen(fd, "wb") : nullptr;
    if (stream_ == nullptr) {
        ::close(fd);
        discard();
    }
}

file_replacement::~file_replacement()
{
    discard();
}

void file_replacement::discard()
{
    if (stream_ != nullptr) {
        std::fclose(std::exchange(stream_, nullptr));
    }
    if (!temp_name_.empty()) {
        ::unlink(temp_name_.c_str());
        temp_name_.clear();
    }
}

bool file_replacement::commit()
{
    if (stream_ == nullptr) {
        return false;
    }
    const bool written = std::fflush(stream_) == 0 && std::ferror(stream_) == 0 && ::fsync(fileno(stream_)) == 0;
    const bool closed = std::fclose(std::exchange(stream_, nullptr)) == 0;
    if (!written || !closed || ::rename(temp_name_.c_str(), target_.c_str()) != 0) {
        discard();
        return false;
    }
    temp_name_.clear();
    return true;
}

}  // namespace vnt
