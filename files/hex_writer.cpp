/*
 * Turns a byte image into Intel HEX text. hex_output formats each record into a 1 MiB buffer and
 * hands full buffers to a file_replacement. write_hex_image walks the image in 16-byte steps, puts
 * an extended linear address record before each 64 KiB segment, and then writes the end record,
 * does a last flush and commits. Digits come from a 256-entry pair table, or, for full 16-byte
 * records on SSE2 builds, from vector code that also sums the bytes for the checksum.
 */
#include "files/hex_writer.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <string_view>
#include <vector>

#include "core/file_save/file_replacement.h"
#include "core/globals.h"
#include "core/stop_request.h"
#include "files/image_rules.h"

namespace vnt {
namespace {

constexpr std::size_t bytes_per_record = 16;
constexpr std::size_t segment_size = 65536;
// ':' + count, address, type, 16 data bytes and checksum as digits + CR LF
constexpr std::size_t max_record_chars = 1 + 2 * (5 + bytes_per_record) + 2;
// record() flushes when fewer than max_record_chars (45) are free, so a record is never split
// across writes; the buffer holds over 23,000 full records between writes.
constexpr std::size_t out_buffer_size = 1u << 20;

// Entry b holds b's two upper-case digits, high nibble first: 0x3A gives '3','A'. The table is
// built at compile time.
constexpr std::array<std::array<char, 2>, 256> make_pair_table()
{
    constexpr std::string_view digits = "0123456789ABCDEF";
    std::array<std::array<char, 2>, 256> table{};
    for (std::size_t b = 0; b < 256; ++b) {
        table[b] = {digits[b >> 4], digits[b & 0xF]};
    }
    return table;
}

constexpr auto pair_table = make_pair_table();

inline char* put_byte(char* out, std::uint8_t b)
{
    std::memcpy(out, pair_table[b].data(), 2);
    return out + 2;
}

// The 32 digits of a full record's data; returns the data's byte sum.
inline unsigned put_record_data(char* out, const std::uint8_t* data)
{
#if defined(__SSE2__)
    // The high and low nibbles of all 16 bytes are split into two vectors. Shifting 16-bit lanes
    // pulls bits of the neighbouring byte into each high nibble, and the mask then clears them.
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data));
    const __m128i nibble = _mm_set1_epi8(0x0F);
    const __m128i high = _mm_and_si128(_mm_srli_epi16(bytes, 4), nibble);
    const __m128i low = _mm_and_si128(bytes, nibble);
    // Each nibble n becomes '0' + n, and nibbles above 9 get 7 more, so 10 lands on 'A'. The
    // signed compare is sound because n is 0 to 15.
    const auto to_digits = [](__m128i n) {
        // '0' + n, and 7 more for A-F
        const __m128i letters = _mm_and_si128(_mm_cmpgt_epi8(n, _mm_set1_epi8(9)), _mm_set1_epi8(7));
        return _mm_add_epi8(_mm_add_epi8(n, _mm_set1_epi8('0')), letters);
    };
    // Interleaving high and low nibbles puts each byte's two digits in order: bytes 0-7 fill the
    // first 16 characters and bytes 8-15 the next 16.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), to_digits(_mm_unpacklo_epi8(high, low)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16), to_digits(_mm_unpackhi_epi8(high, low)));
    // _mm_sad_epu8 against zero sums each 8-byte half into its 64-bit lane; adding the two lanes
    // gives the total of all 16 bytes.
    const __m128i sums = _mm_sad_epu8(bytes, _mm_setzero_si128());
    return static_cast<unsigned>(_mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_unpackhi_epi64(sums, sums)));
#else
    unsigned sum = 0;
    for (std::size_t i = 0; i < bytes_per_record; ++i) {
        out = put_byte(out, data[i]);
        sum += data[i];
    }
    return sum;
#endif
}

// Formats records into a large buffer and writes it out in big pieces.
class hex_output {
public:
    explicit hex_output(file_replacement& file) : file_(file), buffer_(out_buffer_size) {}

    // The checksum is the two's complement of the low byte of the sum of count, both address
    // bytes, type and data. For count 02, address 0000, type 04 and data 00 00, the sum is 6 and
    // the record ends in FA.
    void record(std::uint8_t type, std::uint16_t address, std::span<const std::uint8_t> data)
    {
        if (buffer_.size() - used_ < max_record_chars) {
            flush();
        }
        char* out = buffer_.data() + used_;
        const char* const start = out;
        *out++ = ':';
        const auto count = static_cast<std::uint8_t>(data.size());
        const auto high = static_cast<std::uint8_t>(address >> 8);
        const auto low = static_cast<std::uint8_t>(address);
        unsigned sum = count + high + low + type;
        out = put_byte(out, count);
        out = put_byte(out, high);
        out = put_byte(out, low);
        out = put_byte(out, type);
        if (data.size() == bytes_per_record) {
            sum += put_record_data(out, data.data());
            out += 2 * bytes_per_record;
        } else {
            for (const std::uint8_t b : data) {
                out = put_byte(out, b);
                sum += b;
            }
        }
        // When the low byte of the sum is 0, 0x100 narrows to 0, so the checksum stays one byte.
        out = put_byte(out, static_cast<std::uint8_t>(0x100 - (sum & 0xFF)));
        *out++ = '\r';
        *out++ = '\n';
        used_ += static_cast<std::size_t>(out - start);
    }

    // A requested stop marks the replacement abandoned with ECANCELED before the pending text is
    // handed over. write_hex_image checks ok() between records, and commit() returns the outcome.
    void flush()
    {
        if (stop_requested() != 0) {
            file_.abandon(ECANCELED);
        }
        file_.write(std::string_view(buffer_.data(), used_));
        used_ = 0;
    }

    bool ok() const { return file_.good(); }

private:
    file_replacement& file_;
    std::vector<char> buffer_;
    std::size_t used_ = 0;
};

void linear_address_record(hex_output& out, std::uint16_t segment)
{
    const std::array<std::uint8_t, 2> value{static_cast<std::uint8_t>(segment >> 8),
                                            static_cast<std::uint8_t>(segment)};
    out.record(0x04, 0, value);
}

}  // namespace

std::optional<save_failure> write_hex_image(const std::filesystem::path& path, std::span<const std::uint8_t> image)
{
    file_replacement file(path);
    hex_output out(file);
    linear_address_record(out, 0);
    // The loop ends early once the file reports an error. 65536 is a multiple of 16, so no data
    // record crosses a segment: at 0x10000 a type 04 record with value 0001 comes first, then data
    // at address 0000.
    for (std::size_t at = 0; at < image.size() && out.ok(); at += bytes_per_record) {
        if (at > 0 && at % segment_size == 0) {
            linear_address_record(out, static_cast<std::uint16_t>(at / segment_size));
        }
        // Only the last record can be shorter than 16 bytes; record() formats it with its
        // byte-by-byte loop.
        const auto data = image.subspan(at, std::min(bytes_per_record, image.size() - at));
        out.record(0x00, static_cast<std::uint16_t>(at % segment_size), data);
    }
    out.record(0x01, 0, {});
    out.flush();
    return file.commit();
}

std::uint32_t write_hex_file(const std::filesystem::path& path, std::span<const std::uint8_t> image)
{
    // A save_failure value means the save failed, so success returns the image size and failure
    // returns 0.
    return write_hex_image(path, image) ? 0 : static_cast<std::uint32_t>(image.size());
}

std::uint32_t IntelHexSave(const std::filesystem::path& path) { return write_hex_file(path, saved_image()); }

}  // namespace vnt
