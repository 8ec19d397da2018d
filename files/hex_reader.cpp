/*
 * Loads Intel HEX text into the image buffer. read_hex_file reads the file in 1 MiB chunks and
 * hands each to hex_parser::feed, which splits lines at CR, LF or CR LF and carries an unfinished
 * line over to the next chunk. take_line decodes each record, and store copies data bytes into the
 * image at their extended address. finish must be called once at the end: it takes a last line
 * without a line end, turns a run without data into an error and sets the length. Parsing stops at
 * the first error or end record, and nothing already stored is undone.
 */
#include "files/hex_reader.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/globals.h"

namespace vnt {
namespace {

// Set for every non-digit entry, so ORing the looked-up values of a run of pairs flags any bad
// character in one test.
constexpr std::uint8_t not_a_digit = 0x80;

constexpr std::array<std::uint8_t, 256> make_digit_table()
{
    std::array<std::uint8_t, 256> table{};
    table.fill(not_a_digit);
    for (int c = '0'; c <= '9'; ++c) {
        table[c] = static_cast<std::uint8_t>(c - '0');
    }
    for (int c = 'A'; c <= 'F'; ++c) {
        table[c] = static_cast<std::uint8_t>(c - 'A' + 10);
        table[c + 'a' - 'A'] = static_cast<std::uint8_t>(c - 'A' + 10);
    }
    return table;
}

constexpr auto digit_table = make_digit_table();

#if defined(__SSE2__)

// Sixteen digits (either case) into eight bytes; false when any is not a digit.
bool decode_eight(const char* text, std::uint8_t* out)
{
    const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
    // Setting bit 0x20 maps 'A'-'F' onto 'a'-'f' and leaves digits unchanged; decimal ranges are
    // tested on the original bytes.
    const __m128i lower = _mm_or_si128(chars, _mm_set1_epi8(0x20));
    const auto in_range = [](__m128i v, char first, char last) {
        // Signed byte compares: characters from 0x80 up are negative and fall outside both ranges.
        return _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8(static_cast<char>(first - 1))),
                             _mm_cmplt_epi8(v, _mm_set1_epi8(static_cast<char>(last + 1))));
    };
    const __m128i is_decimal = in_range(chars, '0', '9');
    const __m128i is_letter = in_range(lower, 'a', 'f');
    if (_mm_movemask_epi8(_mm_or_si128(is_decimal, is_letter)) != 0xFFFF) {
        return false;
    }
    const __m128i decimal = _mm_and_si128(is_decimal, _mm_sub_epi8(chars, _mm_set1_epi8('0')));
    // Letters minus ('a' - 10) give 10 to 15; each lane keeps only the value its range test chose.
    const __m128i letter = _mm_andnot_si128(is_decimal, _mm_sub_epi8(lower, _mm_set1_epi8('a' - 10)));
    const __m128i nibbles = _mm_or_si128(decimal, letter);
    // each 16-bit lane holds the high digit in its low byte and the low digit above it
    const __m128i bytes =
        _mm_or_si128(_mm_slli_epi16(_mm_and_si128(nibbles, _mm_set1_epi16(0x00FF)), 4), _mm_srli_epi16(nibbles, 8));
    // Every 16-bit lane is at most 0xFF, so the saturating pack keeps the values unchanged: "5A"
    // makes the lane 0x0A05 and the byte 0x5A.
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(bytes, bytes));
    return true;
}

constexpr std::size_t block_pairs = 8;

#endif

// Decodes digit pairs into bytes; false when any character is not a digit.
bool decode_pairs(const char* text, std::size_t pairs, std::uint8_t* out)
{
    std::size_t i = 0;
#if defined(__SSE2__)
    // Blocks of eight pairs go through SSE2; the rest, or all of them without SSE2, use the table.
    for (; i + block_pairs <= pairs; i += block_pairs) {
        if (!decode_eight(text + 2 * i, out + i)) {
            return false;
        }
    }
#endif
    std::uint8_t bad = 0;
    for (; i < pairs; ++i) {
        const std::uint8_t high = digit_table[static_cast<unsigned char>(text[2 * i])];
        const std::uint8_t low = digit_table[static_cast<unsigned char>(text[2 * i + 1])];
        bad |= high | low;
        // A bad digit leaves garbage here, but the false result below makes the caller ignore it.
        out[i] = static_cast<std::uint8_t>((high << 4) | (low & 0x0F));
    }
    return (bad & not_a_digit) == 0;
}

enum record_type : std::uint8_t {
    type_data = 0x00,
    type_end = 0x01,
    type_segment = 0x02,
    type_linear = 0x04,
};

// A record's bytes after the ':': count, address (2), type, data, checksum.
using record_bytes = std::array<std::uint8_t, 5 + 255>;

// Decodes a line that is not empty into `record`.
hex_error decode_record(std::span<const char> line, record_bytes& record)
{
    if (line.size() > hex_max_line) {
        return hex_error::line_too_long;
    }
    if (line[0] != ':') {
        return hex_error::missing_colon;
    }
    // Three characters, the colon and one pair, are needed to read the count.
    if (line.size() < 3) {
        return hex_error::short_record;
    }
    if (!decode_pairs(line.data() + 1, 1, record.data())) {
        return hex_error::bad_digit;
    }
    // Count, two address bytes, type and checksum surround the data: a count of 0x10 needs 21
    // pairs, a line of 43 characters with the colon.
    const std::size_t pairs = std::size_t{record[0]} + 5;
    if (line.size() < 1 + 2 * pairs) {
        return hex_error::short_record;
    }
    if (!decode_pairs(line.data() + 3, pairs - 1, record.data() + 1)) {
        return hex_error::bad_digit;
    }
    if (line.size() > 1 + 2 * pairs) {
        return hex_error::text_after_record;
    }
    // All bytes, checksum included, must sum to 0 modulo 256.
    std::uint8_t sum = 0;
    for (std::size_t i = 0; i < pairs; ++i) {
        sum = static_cast<std::uint8_t>(sum + record[i]);
    }
    return sum == 0 ? hex_error::none : hex_error::bad_checksum;
}

constexpr std::size_t read_chunk = 1u << 20;

// The CR or LF that ends the line starting at `p`, nullptr when neither is
// in [p, last).
const char* find_line_end(const char* p, const char* last)
{
    const char* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(last - p)));
    // The CR is looked for only before the first LF, so the earlier of the two wins and a CR LF
    // pair ends at its CR.
    const char* cr = static_cast<const char*>(std::memchr(p, '\r', static_cast<std::size_t>((lf ? lf : last) - p)));
    return cr != nullptr ? cr : lf;
}

struct file_closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

hex_parser::hex_parser(std::span<std::uint8_t> image) : image_(image) {}

void hex_parser::fail(hex_error error)
{
    result_.error = error;
    // line_number_ already counts the failing line, so error_line is 1-based.
    result_.error_line = line_number_;
    done_ = true;
}

bool hex_parser::feed(std::span<const char> chunk)
{
    const char* p = chunk.data();
    const char* const end = p + chunk.size();
    while (!done_ && p < end) {
        // An LF right after a CR that ended the previous line, even one in the previous chunk,
        // belongs to that line end and is skipped.
        if (std::exchange(after_cr_, false) && *p == '\n') {
            ++p;
            continue;
        }
        // Only a line end may follow hex_max_line characters: looking further
        // is not needed, and a file of CR-ended lines is not searched to its end
        // for an LF at every line.
        const std::size_t room = hex_max_line + 1 - carry_.size();
        const char* const window = p + std::min(room, static_cast<std::size_t>(end - p));
        const char* const line_end = find_line_end(p, window);
        // No line end in the window: if more text followed, the line is over hex_max_line
        // characters; otherwise the chunk ended mid-line and the piece waits in carry_ for the
        // next chunk or finish.
        if (line_end == nullptr) {
            if (window != end) {
                ++line_number_;
                fail(hex_error::line_too_long);
                break;
            }
            carry_.append(p, end);
            break;
        }
        // A line wholly inside the chunk is decoded in place; only a line split across chunks is
        // copied.
        if (carry_.empty()) {
            take_line({p, line_end});
        } else {
            carry_.append(p, line_end);
            take_line(carry_);
            carry_.clear();
        }
        after_cr_ = *line_end == '\r';
        p = line_end + 1;
    }
    return !done_;
}

void hex_parser::take_line(std::span<const char> line)
{
    ++line_number_;
    if (line.empty()) {
        return;
    }
    record_bytes record;
    if (const hex_error error = decode_record(line, record); error != hex_error::none) {
        fail(error);
        return;
    }
    const std::size_t count = record[0];
    const auto offset = static_cast<std::uint32_t>(record[1] << 8 | record[2]);
    // 64-bit so base plus offset cannot wrap. A linear record 0x0001 with offset 0x2340 gives
    // 0x12340; a segment record 0x1000 gives 0x10000 plus the offset, and both bases add.
    const std::uint64_t address = linear_base_ + segment_base_ + offset;
    const std::span<const std::uint8_t> data(record.data() + 4, count);
    switch (record[3]) {
    case type_data:
        // A data record with no bytes moves neither the bounds nor the image.
        if (count == 0) {
            break;
        }
        store(address, data);
        // data_top is one past the highest byte; data_bottom uses have_data_ because 0 is a valid
        // lowest address.
        result_.data_bottom = have_data_ ? std::min(result_.data_bottom, address) : address;
        result_.data_top = std::max(result_.data_top, address + count);
        have_data_ = true;
        break;
    case type_end:
        result_.end_record = true;
        // Lines after the end record are never read.
        done_ = true;
        break;
    case type_segment:
    case type_linear: {
        // A base needs two data bytes; a count of 0 sets the base to 0, and bytes past the second
        // are ignored.
        if (count == 1) {
            fail(hex_error::short_record);
            return;
        }
        const std::uint64_t value = count == 0 ? 0 : static_cast<std::uint64_t>(data[0] << 8 | data[1]);
        if (record[3] == type_segment) {
            segment_base_ = value << 4;
        } else {
            linear_base_ = value << 16;
        }
        break;
    }
    // Any other record type is passed over.
    default: break;
    }
}

void hex_parser::store(std::uint64_t address, std::span<const std::uint8_t> bytes)
{
    // Bytes beyond the image are dropped and reported through clipped; an address past the image
    // stores nothing.
    const std::uint64_t room = address < image_.size() ? image_.size() - address : 0;
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(room, bytes.size()));
    if (n < bytes.size()) {
        result_.clipped = true;
    }
    if (n > 0) {
        std::memcpy(image_.data() + address, bytes.data(), n);
    }
}

hex_read_result hex_parser::finish()
{
    // A last line without a line end is still decoded, unless parsing has already stopped.
    if (!done_ && !carry_.empty()) {
        take_line(carry_);
        carry_.clear();
    }
    done_ = true;
    // A file without any data bytes is an error even when it ends properly; a missing end record
    // is not, and shows only as end_record staying false.
    if (result_.error == hex_error::none && !have_data_) {
        result_.error = hex_error::no_data;
    }
    if (result_.error != hex_error::none) {
        result_.length = 0;
        return result_;
    }
    const std::uint64_t limit = std::min<std::uint64_t>(image_.size(), std::numeric_limits<std::uint32_t>::max());
    // The length is the end of the highest data, capped at the image size and the 32-bit range;
    // gaps below it count.
    result_.length = static_cast<std::uint32_t>(std::min(result_.data_top, limit));
    return result_;
}

hex_read_result read_hex_file(const std::filesystem::path& path, std::span<std::uint8_t> image)
{
    const std::unique_ptr<std::FILE, file_closer> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        hex_read_result result;
        result.error = hex_error::cannot_open;
        return result;
    }
    // Unbuffered, as each read already fills a 1 MiB chunk of its own.
    std::setvbuf(file.get(), nullptr, _IONBF, 0);
    hex_parser parser(image);
    std::vector<char> chunk(read_chunk);
    for (;;) {
        const std::size_t got = std::fread(chunk.data(), 1, chunk.size(), file.get());
        // Stops at the end of the file or once the parser is done; a parser stopped early leaves
        // the rest of the file unread.
        if (got == 0 || !parser.feed(std::span(chunk).first(got))) {
            break;
        }
    }
    // A read error is reported as cannot_open and replaces the parse result.
    if (std::ferror(file.get()) != 0) {
        hex_read_result result;
        result.error = hex_error::cannot_open;
        return result;
    }
    return parser.finish();
}

bool starts_with_hex_record(std::span<const char> text)
{
    if (text.empty()) {
        return false;
    }
    const char* const first = text.data();
    // Only the first line is checked, and it must end with CR or LF within hex_max_line + 1
    // characters; an empty first line gives false.
    const char* const line_end = find_line_end(first, first + std::min(text.size(), hex_max_line + 1));
    record_bytes record;
    return line_end != nullptr && line_end != first && decode_record({first, line_end}, record) == hex_error::none;
}

bool file_starts_with_hex_record(const std::filesystem::path& path)
{
    const std::unique_ptr<std::FILE, file_closer> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        return false;
    }
    std::array<char, hex_max_line + 1> head;
    // A file holding one record with no line end at all gives false, since no line end is found.
    const std::size_t got = std::fread(head.data(), 1, head.size(), file.get());
    return starts_with_hex_record(std::span(head).first(got));
}

// 0 for any error, as finish sets the length to 0 then; otherwise the data top.
std::uint32_t IntelHexOpen(const std::filesystem::path& path) { return read_hex_file(path, UserBuff).length; }

}  // namespace vnt
