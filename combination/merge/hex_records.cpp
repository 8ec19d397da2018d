/*
 * Writes Intel HEX records into a string. record_builder formats one record in a fixed buffer,
 * keeping a running byte sum. append_record lays out the count, address, type and data.
 * append_hex_records walks the image in 16-byte steps and inserts an extended linear address
 * record at each 64 KiB boundary.
 */
#include "combination/merge/hex_records.h"

#include <algorithm>
#include <array>

namespace vnt::combination {
namespace {

// ':' plus count 2, address 4, type 2, data 32, checksum 2 and CR LF 2 makes 45 characters.
constexpr std::size_t longest_record = 1 + 2 + 4 + 2 + 2 * hex_record_bytes + 2 + 2;

class record_builder {
public:
    void put(std::uint8_t value)
    {
        constexpr char digits[] = "0123456789ABCDEF";
        line_[length_++] = digits[value >> 4];
        line_[length_++] = digits[value & 0x0F];
        sum_ += value;
    }

    std::string_view finish()
    {
        // Two's complement of the byte sum. An end record's bytes 00 00 00 01 sum to 1, giving FF;
        // a sum of 0 gives 0x100, which the cast turns into 00.
        const auto checksum = static_cast<std::uint8_t>(0x100 - sum_);
        put(checksum);
        line_[length_++] = '\r';
        line_[length_++] = '\n';
        return {line_.data(), length_};
    }

private:
    // Index 0 holds ':', and length_ starts past it.
    std::array<char, longest_record> line_{':'};
    std::size_t length_ = 1;
    std::uint8_t sum_ = 0;
};

constexpr std::uint8_t data_record = 0x00;
constexpr std::uint8_t extended_linear_record = 0x04;

void append_record(std::uint8_t type, std::uint16_t address, std::span<const std::uint8_t> data, std::string& out)
{
    record_builder record;
    record.put(static_cast<std::uint8_t>(data.size()));
    record.put(static_cast<std::uint8_t>(address >> 8));
    record.put(static_cast<std::uint8_t>(address));
    record.put(type);
    for (const std::uint8_t value : data) {
        record.put(value);
    }
    out.append(record.finish());
}

}  // namespace

void append_hex_records(std::span<const std::uint8_t> image, std::size_t first, std::size_t last, std::string& out)
{
    for (std::size_t offset = first; offset < last; offset += hex_record_bytes) {
        // Offset 0 is skipped, since segment 0 needs no record. At offset 0x10000, segment 1 gives
        // bytes 02 00 00 04 00 01, summing to 7, so the record is :020000040001F9.
        if (offset > 0 && offset % hex_segment_bytes == 0) {
            const auto segment = static_cast<std::uint16_t>(offset / hex_segment_bytes);
            const std::uint8_t segment_bytes[] = {static_cast<std::uint8_t>(segment >> 8),
                                                  static_cast<std::uint8_t>(segment)};
            append_record(extended_linear_record, 0, segment_bytes, out);
        }
        // The last record may be short: with last 40 and offset 32 it holds 8 bytes.
        const std::size_t count = std::min(hex_record_bytes, last - offset);
        append_record(data_record, static_cast<std::uint16_t>(offset), image.subspan(offset, count), out);
    }
}

}  // namespace vnt::combination
