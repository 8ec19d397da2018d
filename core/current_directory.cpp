/*
 * Copies the working directory from std::filesystem into a caller's wide buffer, cut to fit and
 * always terminated.
 */
#include "core/current_directory.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>

namespace vnt {

std::size_t GetCurrentDirectory(std::size_t n, std::span<wchar_t> buf)
{
    const std::size_t room = std::min(n, buf.size());
    if (room == 0) {
        return 0;
    }
    std::error_code error;
    std::wstring dir;
    try {
        dir = std::filesystem::current_path(error).wstring();
    } catch (const std::exception&) {
        error = std::make_error_code(std::errc::illegal_byte_sequence);
    }
    // A lookup error, or a path that cannot be converted to a wide string, gives an empty string
    // and a return of 0.
    const std::size_t count = error ? 0 : std::min(dir.size(), room - 1);
    std::copy_n(dir.begin(), count, buf.begin());
    buf[count] = L'\0';
    return count;
}

}  // namespace vnt
