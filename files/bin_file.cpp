#include "files/bin_file.h"

#include <cstdio>
#include <memory>

#include "core/globals.h"

namespace vnt {
namespace {

struct file_closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using file_ptr = std::unique_ptr<std::FILE, file_closer>;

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

bool write_bin_file(const std::filesystem::path& path, std::span<const std::uint8_t> image)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    const bool written = std::fwrite(image.data(), 1, image.size(), file) == image.size();
    return std::fclose(file) == 0 && written;
}

std::uint32_t IntelBinOpen(const std::filesystem::path& path)
{
    return read_bin_file(path, UserBuff).length;
}

}  // namespace vnt
