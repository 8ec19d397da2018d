// Intel HEX image reader. Records are ":" + count + address + type + data +
// checksum, one per line (CR, LF or CR LF ends a line), up to 255 data bytes
// a record. Types: 00 data at linear base + segment base + address, 01 end
// of file, 02 segment base = value x 16, 04 linear base = value x 65536
// (count 0 sets that base to 0), any other ignored; the two bases add up as
// objcopy adds them. A file is read only when every line up to the end
// record is a whole record with its right checksum; empty lines are passed
// over.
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
    cannot_open,        // or cannot be read
    no_data,            // empty file, or no data record with bytes
    missing_colon,      // a line that does not start with ":"
    bad_digit,          // a character that is not a hexadecimal digit
    line_too_long,      // more than hex_max_line characters
    short_record,       // fewer digits than the record's count needs
    bad_checksum,       // the record's checksum does not match its bytes
    text_after_record,  // characters after the record's checksum on its line
};

struct hex_read_result {
    std::uint32_t length = 0;  // the highest address written + 1, within the image; 0 = failure
    hex_error error = hex_error::none;
    std::size_t error_line = 0;     // 1-based line of `error`
    bool clipped = false;           // data addressed beyond the image was dropped
    bool end_record = false;        // the data ended with an end-of-file record
    std::uint64_t data_bottom = 0;  // the lowest address written
    std::uint64_t data_top = 0;     // the highest address written + 1, wherever it lies in the file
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
    void fail(hex_error error);
    void store(std::uint64_t address, std::span<const std::uint8_t> bytes);

    std::span<std::uint8_t> image_;
    std::string carry_;  // the start of a line split across pieces
    std::size_t line_number_ = 0;
    std::uint64_t linear_base_ = 0;   // from type 04
    std::uint64_t segment_base_ = 0;  // from type 02
    bool after_cr_ = false;           // the last line ended with CR: an LF right after it belongs to it
    bool have_data_ = false;
    bool done_ = false;
    hex_read_result result_;
};

hex_read_result read_hex_file(const std::filesystem::path& path, std::span<std::uint8_t> image);

// True when the text's first line is a whole record with its right checksum,
// followed by a line end: the mark of an Intel HEX file.
bool starts_with_hex_record(std::span<const char> text);
bool file_starts_with_hex_record(const std::filesystem::path& path);

// read_hex_file into UserBuff; the image length, 0 = failure.
std::uint32_t IntelHexOpen(const std::filesystem::path& path);

}  // namespace vnt
