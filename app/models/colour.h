// A colour the windows paint with, as red, green and blue bytes.
#pragma once

#include <cstdint>

namespace vnt {

struct rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const rgb&, const rgb&) = default;
};

}  // namespace vnt
