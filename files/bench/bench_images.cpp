// Image file speed against objcopy on the same 64 MiB image, and the buffer
// checksum over 512 MiB. Prints one line per comparison.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/checksum.h"
#include "core/globals.h"
#include "core/huge_pages.h"
#include "files/bin_file.h"
#include "files/hex_reader.h"
#include "files/hex_writer.h"

// Passed to posix_spawnp so the child gets this process's environment.
extern char** environ;

namespace {

constexpr std::size_t image_size = 64u << 20;
constexpr std::size_t checksum_size = 512u << 20;
constexpr int runs = 3;

// The best of a few runs; `output` is removed before each so that no run
// pays for truncating the previous one's file.
double seconds_of(const std::filesystem::path& output, const std::function<void()>& work)
{
    // Larger than any run, so the first run always sets the best time.
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        std::filesystem::remove(output);
        const auto start = std::chrono::steady_clock::now();
        work();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

// Runs a program with an argument vector (no shell); false unless it exits 0.
bool run(std::vector<std::string> args)
{
    std::vector<char*> argv;
    for (auto& a : args) {
        // argv points into the strings of args, which live until run returns, after the spawn and
        // the wait.
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawnp searches PATH for the program; a spawn failure counts like a nonzero exit.
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        return false;
    }
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void report(const char* what, double ours, double reference)
{
    // A ratio above 1 means this program was faster than objcopy.
    std::printf("%s: ours %.3f s, objcopy %.3f s, ratio %.1f\n", what, ours, reference, reference / ours);
}

}  // namespace

int main()
{
    namespace fs = std::filesystem;
    // One directory per process id, so concurrent runs do not share files; it is removed at the
    // end.
    const fs::path dir = fs::temp_directory_path() / ("vnt_bench_images_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path bin = dir / "image.bin";
    const fs::path ours_hex = dir / "ours.hex";
    const fs::path ref_hex = dir / "objcopy.hex";
    const fs::path ref_bin = dir / "objcopy.bin";

    std::vector<std::uint8_t> image(image_size);
    std::uint32_t state = 12345;
    for (auto& b : image) {
        // A linear congruential generator gives fixed pseudo-random content; the shift takes bits
        // 23..30 because its low bits repeat with short periods.
        state = state * 1103515245u + 12345u;
        b = static_cast<std::uint8_t>(state >> 23);
    }
    vnt::prefer_huge_pages(vnt::UserBuff);  // the image buffer as the program sets it up
    int failures = 0;
    // A nonzero return is treated as failure and ends the benchmark before any timing.
    if (vnt::write_bin_file(bin, image)) {
        std::fprintf(stderr, "cannot write %s\n", bin.c_str());
        return 1;
    }

    bool ok = true;
    const double save_ours =
        seconds_of(ours_hex, [&] { ok = ok && vnt::write_hex_file(ours_hex, image) == image.size(); });
    const double save_ref = seconds_of(ref_hex, [&] {
        ok = ok && run({"objcopy", "-I", "binary", "-O", "ihex", bin.string(), ref_hex.string()});
    });
    failures += !ok;
    report("HEX save 64 MiB", save_ours, save_ref);

    ok = true;
    // Loading writes no file, so an empty path is passed.
    const double load_ours =
        seconds_of({}, [&] { ok = ok && vnt::read_hex_file(ours_hex, vnt::UserBuff).length == image_size; });
    // The loaded buffer is compared with the source image once, outside the timing.
    ok = ok && std::equal(image.begin(), image.end(), vnt::UserBuff.begin());
    const double load_ref = seconds_of(ref_bin, [&] {
        // objcopy reads this program's own hex output, so both loads parse the same file.
        ok = ok && run({"objcopy", "-I", "ihex", "-O", "binary", ours_hex.string(), ref_bin.string()});
    });
    failures += !ok;
    report("HEX load 64 MiB", load_ours, load_ref);

    std::memset(vnt::UserBuff.data(), 0x5A, checksum_size);  // real pages, not the shared zero page
    std::uint32_t sum = 0;
    const double sum_time = seconds_of({}, [&] { sum = vnt::byte_sum(std::span(vnt::UserBuff).first(checksum_size)); });
    // 512 MiB times 0x5A exceeds 32 bits; the cast keeps the expected total modulo 2^32, matching
    // the 32-bit result.
    failures += sum != static_cast<std::uint32_t>(checksum_size * 0x5Au);
    // GB here means 10^9 bytes.
    std::printf("checksum 512 MiB: ours %.3f s, %.1f GB/s\n", sum_time, checksum_size / sum_time / 1e9);

    fs::remove_all(dir);
    if (failures != 0) {
        std::fprintf(stderr, "a run failed or gave a wrong result\n");
    }
    return failures == 0 ? 0 : 1;
}
