// An image file read apart from the image buffer, as loading it fills a
// blank buffer (HEX gaps read 0xFF): "Load file" takes a file only once it
// is read whole, and the buffer editor's "compare with file" compares the
// buffer with it over the range it covers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vnt {

struct file_reference {
    bool read = false;
    std::string error;                // why the file could not be read (in the job's language)
    std::vector<std::uint8_t> bytes;  // from address 0, at most `capacity` bytes
    bool longer = false;              // the file reaches past `capacity`; that part is not compared
    std::uint64_t start = 0;          // the lowest address the file fills
    bool end_record = true;           // false for a HEX file whose data is not ended by an end-of-file record
};

// Reads a binary or Intel HEX file for comparison with the first
// `capacity` bytes of the image (the chip and its security registers).
file_reference read_reference(const std::filesystem::path& path, bool hex, std::uint32_t capacity, bool chinese);

// Bytes of `reference` that differ from the image at the same address.
std::uint64_t count_differences(std::span<const std::uint8_t> image, std::span<const std::uint8_t> reference);

// The first differing address at `from` or after it.
std::optional<std::uint32_t> first_difference(std::span<const std::uint8_t> image,
                                              std::span<const std::uint8_t> reference, std::size_t from);

// The first differing address after `from`, else the first one from 0.
std::optional<std::uint32_t> next_difference(std::span<const std::uint8_t> image,
                                             std::span<const std::uint8_t> reference, std::uint32_t from);

}  // namespace vnt
