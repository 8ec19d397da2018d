// The Combination tool's readers: the input file by each of its types, and
// the address and fill fields. The first byte picks the type; the rest is
// the file. Two HEX images are merged to reach the merge as well.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "combination/merge/hex_image_parser.h"
#include "combination/merge/image_reader.h"
#include "combination/merge/merge_fields.h"
#include "combination/merge/merged_image.h"
#include "fuzz/support/fuzz_check.h"
#include "fuzz/support/scratch_files.h"

namespace {

using vnt::fuzz::require;
namespace comb = vnt::combination;

// Wider HEX inputs are refused.
constexpr std::size_t max_hex_image = std::size_t{512} << 20;

void parse_fields(std::string_view text)
{
    const auto start = comb::parse_start_address(text);
    require(!start || *start < 0x80000000u, "a start address has bit 31 clear");
    comb::parse_fill_byte(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    const auto type = static_cast<comb::input_type>(data[0] % 3);
    const std::span<const std::uint8_t> file(data + 1, size - 1);
    const std::string_view text(reinterpret_cast<const char*>(file.data()), file.size());

    const auto path = vnt::fuzz::write_scratch_file("input", file);
    const comb::read_outcome read = comb::read_input(path.string(), type);
    require(read.failure.empty() || read.image.empty(), "a failed read gives no image");
    const bool as_hex =
        type == comb::input_type::hex || (type == comb::input_type::by_content && comb::looks_like_hex(text));
    if (read.failure.empty() && as_hex) {
        require(read.image.size() <= max_hex_image, "a HEX image spans at most 512 MiB");
    } else if (read.failure.empty()) {
        require(!file.empty() && read.image.size() == file.size(), "a binary input is read whole, an empty one not");
    }

    const comb::hex_parse_result parsed = comb::parse_hex_image(text);
    if (parsed.problem.empty() && !parsed.image.empty()) {
        const comb::placed_image first{0, parsed.image};
        const comb::placed_image second{static_cast<std::uint32_t>(parsed.image.size() / 2), parsed.image};
        const comb::image_bytes merged = comb::merge_images(first, second, 0xFF);
        require(merged.size() == comb::merged_length(first, second), "the merge spans both inputs");
    }
    parse_fields(text.substr(0, 16));
    return 0;
}
