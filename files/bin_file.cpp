#include "files/bin_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>

#include "core/file_save/file_replacement.h"
#include "core/globals.h"
#include "core/stop_request.h"

namespace vnt {
namespace {

struct file_closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using file_ptr = std::unique_ptr<std::FILE, file_closer>;

// A save looks for a stop request between pieces of this size.
constexpr std::size_t write_piece = std::size_t{1} << 20;

}  // namespace

bin_read_result read_bin_file(const std::filesystem::path& path, std::span<std::uint8_t> image)
{
    const file_ptr file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        return {};
    }
    // One large read straight into the image; stdio passes it to the kernel.
    const std::size_t stored = std::fread(image.data(), 1, image.size(), file.get());
    if (std::ferror(file.get()) != 0) {
        return {};  // a read that broke off is not the file
    }
    bin_read_result result;
    result.length = static_cast<std::uint32_t>(stored);
    result.clipped = stored == image.size() && std::fgetc(file.get()) != EOF;
    return result;
}

std::optional<save_failure> write_bin_file(const std::filesystem::path& path, std::span<const std::uint8_t> image)
{
    file_replacement file(path);
    for (std::size_t at = 0; at < image.size() && file.good(); at += write_piece) {
        if (stop_requested() != 0) {
            file.abandon(ECANCELED);
        }
        file.write(image.subspan(at, std::min(write_piece, image.size() - at)));
    }
    return file.commit();
}

std::uint32_t IntelBinOpen(const std::filesystem::path& path) { return read_bin_file(path, UserBuff).length; }

}  // namespace vnt
