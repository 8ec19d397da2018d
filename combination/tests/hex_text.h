#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

#include "combination/merge/image_bytes.h"

namespace vnt::combination::testing {

// One Intel HEX record line, formatted here independently of the tool's writer.
inline std::string hex_record(std::uint8_t type, std::uint16_t address, std::span<const std::uint8_t> data)
{
    std::string line = ":";
    unsigned sum = 0;
    const auto put = [&](unsigned value) {
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02X", value & 0xFF);
        line += digits;
        sum += value;
    };
    put(static_cast<unsigned>(data.size()));
    put(address >> 8u);
    put(address);
    put(type);
    for (const std::uint8_t value : data) {
        put(value);
    }
    put(0x100 - (sum & 0xFF));
    return line + "\r\n";
}

// A whole HEX file of `image` placed at `base`: data records of up to
// record_bytes bytes, never crossing a 64 KiB boundary, an extended linear
// address record whenever the upper 16 address bits change from 0, and the
// end record.
inline std::string hex_file_text(std::span<const std::uint8_t> image, std::size_t record_bytes, std::uint32_t base = 0)
{
    std::string text;
    std::uint32_t segment = 0;
    for (std::size_t at = 0; at < image.size();) {
        const std::uint32_t address = base + static_cast<std::uint32_t>(at);
        if (address >> 16 != segment) {
            segment = address >> 16;
            const std::uint8_t value[] = {static_cast<std::uint8_t>(segment >> 8), static_cast<std::uint8_t>(segment)};
            text += hex_record(0x04, 0, value);
        }
        const std::size_t count =
            std::min({record_bytes, image.size() - at, std::size_t{0x10000 - (address & 0xFFFF)}});
        text += hex_record(0x00, static_cast<std::uint16_t>(address), image.subspan(at, count));
        at += count;
    }
    return text + ":00000001FF\r\n";
}

// Bytes that differ from one 64 KiB segment to the next, so a segment read
// at the wrong address shows.
inline image_bytes varied_image(std::size_t length)
{
    image_bytes image(length);
    for (std::size_t i = 0; i < length; ++i) {
        image[i] = static_cast<std::uint8_t>(i * 7 + (i >> 16) * 13);
    }
    return image;
}

}  // namespace vnt::combination::testing
