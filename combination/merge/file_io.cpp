/*
 * Reads a whole file into memory with C stdio and reports failures as errno values instead of
 * exceptions. When the file system knows the size, one read usually suffices. Running out of
 * memory becomes ENOMEM, and a stream error discards the bytes already read.
 */
#include "combination/merge/file_io.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <new>
#include <system_error>

namespace vnt::combination {
namespace {

constexpr std::size_t read_chunk = std::size_t{1} << 20;

struct file_closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

std::string system_description(int error) { return std::generic_category().message(error); }

file_contents read_whole_file(const std::string& path)
{
    file_contents contents;
    // errno is cleared so that an fopen failure which leaves it unset falls back to ENOENT.
    errno = 0;
    const std::unique_ptr<std::FILE, file_closer> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        contents.error = errno != 0 ? errno : ENOENT;
        return contents;
    }
    try {
        // One byte beyond the expected size lets the first read see the end of file.
        std::error_code size_unknown;
        const auto expected_size = std::filesystem::file_size(path, size_unknown);
        if (!size_unknown) {
            contents.bytes.reserve(static_cast<std::size_t>(expected_size) + 1);
        }
        std::size_t used = 0;
        for (;;) {
            const std::size_t capacity = contents.bytes.capacity();
            // For a 10-byte file the reserve is 11, so the first read asks for 11, gets 10 and
            // stops. With no reserve, reads go in 1 MiB steps.
            const std::size_t wanted = capacity > used ? capacity - used : read_chunk;
            contents.bytes.resize(used + wanted);
            const std::size_t got = std::fread(contents.bytes.data() + used, 1, wanted, file.get());
            used += got;
            if (got < wanted) {
                break;
            }
        }
        // Trims the unfilled tail that the last resize added.
        contents.bytes.resize(used);
    } catch (const std::bad_alloc&) {
        contents = {{}, ENOMEM};
        return contents;
    }
    // A short fread means either end of file or an error; ferror tells them apart.
    if (std::ferror(file.get())) {
        contents = {{}, errno != 0 ? errno : EIO};
    }
    return contents;
}

}  // namespace vnt::combination
