/*
 * Builds the seed files for four fuzz targets from images written by the program's own writers, so
 * each seed starts as real writer output. Each helper opens a seed_folder for one target and
 * writes an image into the shared scratch folder. It reads the bytes back and stores them, usually
 * behind a short prefix of option bytes. The helpers reuse one scratch path each, so a file must
 * be read before the next write replaces it. write_image_seeds runs the four helpers in turn.
 */
#include <array>
#include <cstdint>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

#include "combination/merge/image_writer.h"
#include "features/partition_file.h"
#include "features/partition_table.h"
#include "files/bin_file.h"
#include "files/hex_writer.h"
#include "fuzz/seeds/seed_folder.h"
#include "fuzz/seeds/seed_sets.h"
#include "fuzz/support/fuzz_check.h"
#include "fuzz/support/scratch_files.h"

namespace vnt::fuzz {
namespace {

// Bytes count up from 0x31 and wrap modulo 256 in the uint8_t. A 300-byte image runs 0x31 to 0xFF
// at indices 0 to 206, then wraps to 0x00 at index 207, so its last byte is not 0xFF.
std::vector<std::uint8_t> counting_image(std::size_t size)
{
    std::vector<std::uint8_t> image(size);
    std::iota(image.begin(), image.end(), std::uint8_t{0x31});
    return image;
}

std::vector<std::uint8_t> text_bytes(std::string_view text) { return {text.begin(), text.end()}; }

// Data records placed by extended linear (segment 0001) and extended segment
// (paragraph 1000) addresses.
constexpr std::string_view extended_address_hex =
    ":020000040001F9\r\n:0400100001020304E2\r\n:020000021000EC\r\n:02000000AABB99\r\n:00000001FF\r\n";

// Turns CRLF line ends into bare LF by erasing every carriage-return byte; all other bytes keep
// their order.
std::vector<std::uint8_t> without_carriage_returns(std::vector<std::uint8_t> text)
{
    std::erase(text, std::uint8_t{'\r'});
    return text;
}

void hex_reader_seeds(const std::filesystem::path& root)
{
    const seed_folder seeds(root, "hex_reader");
    const auto path = scratch_dir() / "seed.hex";
    // Each size is written, read back and stored twice, once behind each one-byte prefix; the
    // prefix values are passed to the target unchanged.
    for (const std::size_t size : {16u, 64u, 1024u}) {
        // A nonzero result from write_hex_file counts as success here, unlike the binary writers
        // below, which must return zero.
        require(write_hex_file(path, counting_image(size)) != 0, "the HEX writer writes a seed");
        const std::vector<std::uint8_t> text = read_file(path);
        const std::array<std::uint8_t, 1> whole{0xFF};
        const std::array<std::uint8_t, 1> small_pieces{6};
        seeds.add("image" + std::to_string(size) + ".hex", whole, text);
        seeds.add("image" + std::to_string(size) + "-pieces.hex", small_pieces, text);
    }
    const std::array<std::uint8_t, 1> middle_pieces{40};
    // After the loop the scratch file still holds the 1024-byte image, so this seed is that file
    // with its line ends reduced to LF.
    seeds.add("lf-only.hex", middle_pieces, without_carriage_returns(read_file(path)));
    // the longest record: 255 zero bytes
    const std::string longest = ":FF000000" + std::string(2 * 255, '0') + "01\r\n:00000001FF\r\n";
    seeds.add("record255.hex", middle_pieces, text_bytes(longest));
}

void bin_loader_seeds(const std::filesystem::path& root)
{
    const seed_folder seeds(root, "bin_loader");
    const auto path = scratch_dir() / "seed.bin";
    // Pairs a seed name with the four option bytes the binary loader target reads first and with
    // the length of the counting image that follows them.
    struct chip {
        const char* name;
        std::array<std::uint8_t, 4> choice;  // size shift, type, security area / 32, security on
        std::size_t file_size;
    };
    // Under the loader target's rule size = 1 << (shift % 19), the shifts give 15 → 32768 bytes,
    // 11 → 2048, 18 → 262144 and 17 → 131072. The NOR entry's 24 asks for 24 × 32 = 768 security
    // bytes, with the flag byte set.
    const chip chips[] = {
        {"eeprom-32k-300.bin", {15, 3, 0, 0}, 300},
        {"eeprom-2k-300.bin", {11, 3, 0, 0}, 300},
        {"nor-256k-4k.bin", {18, 1, 24, 1}, 4096},
        {"nand-128k-5000.bin", {17, 2, 0, 0}, 5000},
    };
    for (const chip& c : chips) {
        // write_bin_file reports success with a zero result. The path is rewritten each round, so
        // it is read back straight after.
        require(!write_bin_file(path, counting_image(c.file_size)), "the binary writer writes a seed");
        seeds.add(c.name, c.choice, read_file(path));
    }
}

void combination_seeds(const std::filesystem::path& root)
{
    const seed_folder seeds(root, "combination");
    const auto path = (scratch_dir() / "seed.out").string();
    // The same 300-byte image feeds both writers, so the HEX and binary seeds carry identical
    // content.
    const std::vector<std::uint8_t> image = counting_image(300);
    require(!combination::write_hex_image(path, image), "the Combination tool writes a HEX seed");
    // Read before write_binary_image reuses the path, which would replace the HEX text.
    const std::vector<std::uint8_t> hex = read_file(path);
    // One-byte type prefixes; the combination target reduces the first input byte modulo 3 to pick
    // its input type.
    const std::array<std::uint8_t, 1> by_content{0};
    const std::array<std::uint8_t, 1> as_binary{1};
    const std::array<std::uint8_t, 1> as_hex{2};
    seeds.add("by-content.hex", by_content, hex);
    seeds.add("as-hex.hex", as_hex, hex);
    // The hand-written extended-address text goes behind the by-content prefix, so its type is
    // judged from its bytes.
    seeds.add("extended-addresses.hex", by_content, text_bytes(extended_address_hex));
    require(!combination::write_binary_image(path, image), "the Combination tool writes a binary seed");
    seeds.add("as-binary.bin", as_binary, read_file(path));
}

void partition_seeds(const std::filesystem::path& root)
{
    const seed_folder seeds(root, "partition_file");
    wusb_def job;
    // add_partition returns false for an accepted entry. The && chain stops at the first refusal,
    // so any refused partition fails the check before anything is saved.
    require(!add_partition(job, {"0", "10", "8", false}) && !add_partition(job, {"10", "200", "150", false}) &&
                !add_partition(job, {"C8", "400", "100", true}),
            "the seed's partitions are accepted");
    const auto path = scratch_dir() / "seed-partitions.bin";
    require(save_partition_file(job, path).colour == log_colour::ok, "the partition table is saved");
    // Stored with no prefix, so the seed is exactly the saved table file.
    seeds.add("three.bin", read_file(path));
}

}  // namespace

// All four helpers write into scratch_dir(), which the first call creates.
void write_image_seeds(const std::filesystem::path& root)
{
    hex_reader_seeds(root);
    bin_loader_seeds(root);
    combination_seeds(root);
    partition_seeds(root);
}

}  // namespace vnt::fuzz
