/*
 * Reads a whole file into a byte vector.
 */
#include "core/file_bytes.h"

#include <fstream>
#include <iterator>

namespace vnt {

std::optional<std::vector<std::uint8_t>> read_file_bytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> content{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Reading stops at the end of the file or at an error; bad() tells a read error apart from the
    // end.
    if (in.bad()) {
        return std::nullopt;
    }
    return content;
}

}  // namespace vnt
