// The Intel HEX reader. The text is parsed once whole and once fed in pieces
// of the size the first input byte picks; both must agree byte for byte, so
// a line split between two reads is handled like any other. The image is
// sized exactly, so a store past it is an AddressSanitizer report.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "files/hex_reader.h"
#include "fuzz/support/fuzz_check.h"

namespace {

// Two linear segments, so both stores and clipping are reachable.
constexpr std::size_t image_size = 0x20000;

struct parse {
    std::vector<std::uint8_t> image = std::vector<std::uint8_t>(image_size, 0xFF);
    vnt::hex_read_result result;
};

parse parse_whole(std::span<const char> text)
{
    parse out;
    vnt::hex_parser parser(out.image);
    parser.feed(text);
    out.result = parser.finish();
    return out;
}

parse parse_in_pieces(std::span<const char> text, std::size_t piece)
{
    parse out;
    vnt::hex_parser parser(out.image);
    for (std::size_t at = 0; at < text.size(); at += piece) {
        if (!parser.feed(text.subspan(at, std::min(piece, text.size() - at)))) {
            break;
        }
    }
    out.result = parser.finish();
    return out;
}

bool same(const vnt::hex_read_result& a, const vnt::hex_read_result& b)
{
    return a.length == b.length && a.error == b.error && a.error_line == b.error_line && a.clipped == b.clipped &&
           a.end_record == b.end_record && a.data_bottom == b.data_bottom && a.data_top == b.data_top;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using vnt::fuzz::require;
    if (size == 0) {
        return 0;
    }
    const std::size_t piece = std::size_t{data[0]} + 1;
    const std::span<const char> text(reinterpret_cast<const char*>(data + 1), size - 1);

    const parse whole = parse_whole(text);
    const parse pieces = parse_in_pieces(text, piece);
    require(same(whole.result, pieces.result), "the result does not depend on how the text is read");
    require(whole.image == pieces.image, "the image does not depend on how the text is read");

    const vnt::hex_read_result& r = whole.result;
    if (r.error == vnt::hex_error::none) {
        require(r.length > 0 && r.length <= image_size, "a read image has a length within the buffer");
        require(r.data_bottom < r.data_top, "a read image holds a byte at its lowest address");
        require(r.length == std::min<std::uint64_t>(r.data_top, image_size), "the length ends at the highest byte");
    } else {
        require(r.length == 0, "a refused file has length 0");
        require((r.error == vnt::hex_error::no_data) == (r.error_line == 0), "a bad line is named");
    }
    return 0;
}
