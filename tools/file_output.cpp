/*
 * Writes a buffer to a sibling file named after the target plus ".tmp", then renames it over the
 * target. The text overload passes its characters through unchanged as bytes.
 */
#include "tools/file_output.h"

#include <fstream>
#include <system_error>

namespace vnt {

std::string write_file_atomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes)
{
    std::error_code error;
    std::filesystem::create_directories(target.parent_path(), error);
    if (error)
        return "cannot create " + target.parent_path().string() + ": " + error.message();
    auto temporary = target;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Closing before testing the stream also catches failures while flushing buffered data.
        // The partial temporary file is then removed.
        out.close();
        if (!out) {
            std::filesystem::remove(temporary, error);
            return "cannot write " + temporary.string();
        }
    }
    // Rename replaces an existing target in one step. On failure the temporary file is removed and
    // the old target stays.
    std::filesystem::rename(temporary, target, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return "cannot rename " + temporary.string() + " to " + target.string();
    }
    return {};
}

std::string write_file_atomically(const std::filesystem::path& target, std::string_view text)
{
    return write_file_atomically(
        target, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace vnt
