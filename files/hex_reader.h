// Intel HEX image reader. Records are ":" + count + address + type + data +
// checksum, one per line (CR LF or LF), up to 255 data bytes a record. Types:
// 00 data at base + address, 01 end of file, 02 base = value x 16,
// 04 base = value x 65536 (count 0 sets base 0), any other ignored.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace vnt {

// ':' + count, address, type, 255 data bytes and checksum as digits
inline constexpr std::size_t hex_max_line = 1 + 2 * (1 + 2 + 1 + 255 + 1);

enum class hex_error {
    none,
    cannot_open,      // or cannot be read
    no_data,          // empty file, no data record, or only empty ones at address 0
    missing_colon,    // a line that does not start with ":"
    bad_digit,        // a character that is not a hexadecimal digit
    line_too_long,    // more than hex_max_line characters
    short_record,     // fewer digits than the record's count needs
};

struct hex_read_result {
    std::uint32_t length = 0;        // end of the last data record read; 0 = failure
    hex_error error = hex_error::none;
    std::size_t error_line = 0;      // 1-based line of `error`
    std::size_t bad_checksums = 0;   // records whose checksum does not match (data kept)
    std::size_t first_bad_checksum_line = 0;
    bool clipped = false;            // data addressed beyond the image was dropped
    std::uint64_t data_top = 0;      // end of the highest data record, wherever it lies in the file
};

// Incremental parser: feed the file in pieces of any size, then finish().
// Writes only inside `image`.
class hex_parser {
public:
    explicit hex_parser(std::span<std::uint8_t> image);

    // False once the input is known to be bad or the end record was read:
    // the rest need not be fed.
    bool feed(std::span<const char> chunk);
    hex_read_result finish();

private:
    void take_line(std::span<const char> line);
    void keep_partial_line(const char* first, const char* last);
    void fail(hex_error error);
    void store(std::uint64_t address, std::span<const std::uint8_t> bytes);

    std::span<std::uint8_t> image_;
    std::string carry_;          // the start of a line split across pieces
    std::size_t line_number_ = 0;
    std::uint64_t base_ = 0;
    std::uint64_t data_end_ = 0;
    bool have_data_ = false;
    bool done_ = false;
    hex_read_result result_;
};

hex_read_result read_hex_file(const std::filesystem::path& path, std::span<std::uint8_t> image);

// read_hex_file into UserBuff; the image length, 0 = failure.
std::uint32_t IntelHexOpen(const std::filesystem::path& path);

}  // namespace vnt
