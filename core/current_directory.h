// The process's current working directory as a wide string.
#pragma once

#include <cstddef>
#include <span>

namespace vnt {

// Writes at most n - 1 characters (and never past `buf`) plus a terminator;
// returns the number of characters written, 0 when the directory is unknown.
std::size_t GetCurrentDirectory(std::size_t n, std::span<wchar_t> buf);

}  // namespace vnt
