// Merges two 32 MiB Intel HEX files into one HEX file, with our merge and
// with srec_cat doing the same work in one run (second file moved up 16 MiB,
// gap filled with FF, 16-byte records with extended linear address records),
// checks that both write the same records and prints both times.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>

#include "combination/merge/hex_records.h"
#include "combination/merge/merge_job.h"
#include "core/tests/external_program.h"

namespace {

using namespace vnt::combination;
using vnt::testing::run_program;

constexpr std::size_t hex_file_size = std::size_t{32} << 20;
constexpr std::uint32_t second_start = 0x0100'0000;  // 16 MiB: above the first file's data
constexpr int rounds = 3;

// A HEX file of about hex_file_size bytes of pseudo-random data from address
// 0, as the tool writes it; returns the data length.
std::size_t write_hex_input(const std::string& path, std::uint32_t seed)
{
    constexpr std::size_t text_per_data_byte = 45;  // a 16-byte record is 45 characters
    image_bytes data(hex_file_size * hex_record_bytes / text_per_data_byte);
    for (auto& byte : data) {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        byte = static_cast<std::uint8_t>(seed);
    }
    std::string text;
    append_hex_records(data, 0, data.size(), text);
    text += hex_end_record;
    std::ofstream(path, std::ios::binary) << text;
    return data.size();
}

std::string read_text(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The records of a HEX file with LF line ends and without an extended linear
// address record for segment 0 before the first record (srec_cat writes one).
std::string normalised_records(std::string text)
{
    std::erase(text, '\r');
    constexpr std::string_view segment_zero = ":020000040000FA\n";
    if (text.starts_with(segment_zero)) {
        text.erase(0, segment_zero.size());
    }
    return text;
}

double best_seconds(const std::function<void()>& work)
{
    double best = 1e9;
    for (int round = 0; round < rounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        work();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

}  // namespace

int main()
{
    std::string folder_pattern = (std::filesystem::temp_directory_path() / "bench-combination-XXXXXX").string();
    if (!mkdtemp(folder_pattern.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::filesystem::path folder = folder_pattern;
    const std::string first = (folder / "first.hex").string();
    const std::string second = (folder / "second.hex").string();
    write_hex_input(first, 0x1234'5678);
    const std::size_t merged_length = second_start + write_hex_input(second, 0x9ABC'DEF0);

    const std::string ours_out = (folder / "ours.hex").string();
    const double ours = best_seconds([&] {
        const merge_request request{first, second, "0", "1000000", "FF", input_type::hex, input_type::hex};
        const prepared_merge merged = prepare_merge(request);
        if (merged.refusal ||
            save_merge(merged.image, {ours_out, output_format::hex}).style != box_style::information) {
            std::fprintf(stderr, "merge failed\n");
            std::exit(1);
        }
    });

    const std::string reference_out = (folder / "srec_cat.hex").string();
    const double reference = best_seconds([&] {
        if (!run_program({"srec_cat", "(", first, "-intel", second, "-intel", "-offset", std::to_string(second_start),
                          ")", "-fill", "0xFF", "0", std::to_string(merged_length), "-o", reference_out, "-intel",
                          "-output_block_size", "16"})) {
            std::fprintf(stderr, "srec_cat failed\n");
            std::exit(1);
        }
    });

    const bool same = normalised_records(read_text(ours_out)) == normalised_records(read_text(reference_out));
    std::filesystem::remove_all(folder);
    if (!same) {
        std::fprintf(stderr, "our merged HEX file and srec_cat's hold different records\n");
        return 1;
    }
    std::printf("merge 2 x 32 MiB HEX -> HEX: ours %.3f s, srec_cat %.3f s, ratio %.1f\n", ours, reference,
                reference / ours);
    return 0;
}
