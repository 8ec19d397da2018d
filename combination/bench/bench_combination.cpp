// Merges two 32 MiB Intel HEX files into one binary image, with our merge and
// with srec_cat doing the same in one run, and prints both times.
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "combination/merge/hex_records.h"
#include "combination/merge/merge_job.h"

extern char** environ;

namespace {

using namespace vnt::combination;

constexpr std::size_t hex_file_size = std::size_t{32} << 20;
constexpr std::uint32_t second_base = 0x0100'0000;  // 16 MiB: above the first file's data
constexpr int rounds = 3;

// A HEX file of about hex_file_size bytes: pseudo-random data from linear
// address base, with an extended linear address record before every 64 KiB.
void write_hex_input(const std::string& path, std::uint32_t base, std::uint32_t seed)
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
    for (std::size_t first = 0; first < data.size(); first += 0x10000) {
        const auto upper = static_cast<std::uint16_t>((base + first) >> 16);
        char extended[20];
        const auto sum = static_cast<std::uint8_t>(2 + 4 + (upper >> 8) + (upper & 0xFF));
        std::snprintf(extended, sizeof extended, ":02000004%04X%02X\r\n", upper,
                      static_cast<unsigned>(static_cast<std::uint8_t>(0x100 - sum)));
        text += extended;
        append_hex_records(data, first, std::min(data.size(), first + 0x10000), text);
    }
    text += hex_end_record;
    std::ofstream(path, std::ios::binary) << text;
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

void run_program(std::vector<std::string> arguments)
{
    std::vector<char*> argv;
    for (auto& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    int status = 0;
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0 ||
        waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed\n", argv[0]);
        std::exit(1);
    }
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
    write_hex_input(first, 0, 0x1234'5678);
    write_hex_input(second, second_base, 0x9ABC'DEF0);

    const std::string ours_out = (folder / "ours.bin").string();
    const double ours = best_seconds([&] {
        const merge_request request{first, second, "0", "1000000", "FF", input_type::hex, input_type::hex};
        const prepared_merge merged = prepare_merge(request);
        if (merged.refusal || save_merge(merged.image, {ours_out, output_format::binary}).style != box_style::information) {
            std::fprintf(stderr, "merge failed\n");
            std::exit(1);
        }
    });

    const std::string reference_out = (folder / "srec_cat.bin").string();
    const double reference = best_seconds([&] {
        run_program({"srec_cat", first, "-intel", second, "-intel", "-o", reference_out, "-binary"});
    });

    std::filesystem::remove_all(folder);
    std::printf("merge 2 x 32 MiB HEX -> bin: ours %.3f s, srec_cat %.3f s, ratio %.1f\n", ours, reference,
                reference / ours);
    return 0;
}
