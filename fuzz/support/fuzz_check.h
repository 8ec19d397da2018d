// Property checks inside fuzz targets: a broken property is a finding, so it
// stops the run the way a sanitizer report does and libFuzzer keeps the input.
#pragma once

#include <string_view>

namespace vnt::fuzz {

[[noreturn]] void property_broken(std::string_view what, const char* file, int line);

// clang 14 has no std::source_location; the builtins give the caller's place.
inline void require(bool holds, std::string_view what, const char* file = __builtin_FILE(), int line = __builtin_LINE())
{
    if (!holds) {
        property_broken(what, file, line);
    }
}

}  // namespace vnt::fuzz
