// How long the command-line tool takes for a trivial programmer command.
//
// `vnt561-cli --sim read-id` against the zero-latency simulator, beside the
// same tool's `devices` command, which loads the same data but talks to no
// programmer: the difference is what connecting, the hand-over to the
// worker and the display of the result cost.
//
// 1. In-process.
// 2. The tool as a process.
// 3. A gang of three simulated programmers beside one, on the realistic
//    high-speed timing profile (the simulator waits bus and chip time):
//    `auto` of a 128 KiB image on a W25Q80DV, as processes.
// With --sim the tool leaves out the host's fixed pause inside exchanges
// (the 200 ms before the reply to the chip open), which the simulator does
// not need; a run against a real programmer keeps it.
// Both run on a private copy of the data tree, since the tool saves its
// settings there.
#include <dlfcn.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli_main.h"
#include "cli/terminal.h"
#include "engine/engine_clock.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using seconds = std::chrono::duration<double>;

constexpr int runs = 7;
// Realistic timing takes seconds a run.
constexpr int gang_runs = 3;

fs::path exe_dir() { return fs::read_symlink("/proc/self/exe").parent_path(); }

double median_seconds(const std::function<bool()>& once, int count = runs)
{
    std::vector<double> times;
    for (int i = 0; i < count; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        if (!once())
            return -1;
        times.push_back(seconds(std::chrono::steady_clock::now() - t0).count());
    }
    std::ranges::sort(times);
    return times[times.size() / 2];
}

bool configure_simulator()
{
    void* lib = dlopen(VNT561SIM_PATH, RTLD_NOW);
    if (lib == nullptr)
        return false;
    const auto configure = reinterpret_cast<int (*)(const char*, const char*)>(dlsym(lib, "vnt561sim_configure"));
    return configure != nullptr && configure("timing", "zero") == 0 && configure("chip", "W25Q64JV") == 0;
}

bool run_in_process(const fs::path& app_dir, std::string_view command)
{
    std::FILE* sink = std::fopen("/dev/null", "w");
    if (sink == nullptr)
        return false;
    const std::string dir = app_dir.string();
    std::vector<std::string_view> args{"--app-dir", dir};
    if (command != "devices")
        args.push_back("--sim");
    args.push_back(command);
    int status = 0;
    {
        vnt::cli::terminal out(sink, sink);
        vnt::steady_engine_clock clock;
        status = vnt::cli::run_cli(args, out, clock);
    }
    std::fclose(sink);
    return status == 0;
}

bool run_process(const fs::path& app_dir, const std::vector<std::string>& args)
{
    const std::string tool = (exe_dir() / "vnt561-cli").string();
    const std::string dir = app_dir.string();
    std::vector<const char*> argv{tool.c_str(), "--app-dir", dir.c_str()};
    for (const auto& a : args)
        argv.push_back(a.c_str());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, tool.c_str(), &quiet, nullptr, const_cast<char* const*>(argv.data()), environ);
    posix_spawn_file_actions_destroy(&quiet);
    int status = 0;
    return spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool run_process(const fs::path& app_dir, const char* command)
{
    if (std::string_view(command) == "devices")
        return run_process(app_dir, std::vector<std::string>{command});
    return run_process(app_dir, {"--sim", command});
}

// One programmer's `auto` and a gang's, each on a fresh chip state; the
// simulator settings reach the tool's processes through the environment.
void measure_gang(const fs::path& copy)
{
    const fs::path state = copy / "sim-state";
    const std::string image = (copy / "image.bin").string();
    {
        std::FILE* f = std::fopen(image.c_str(), "wb");
        for (int i = 0; f != nullptr && i < 0x20000; ++i)
            std::fputc((i * 7) & 0xFF, f);
        if (f != nullptr)
            std::fclose(f);
    }
    ::setenv("VNT561_SIM_PROGRAMMERS", "3", 1);
    ::setenv("VNT561_SIM_STATE", state.c_str(), 1);
    ::setenv("VNT561_SIM_CHIP", "W25Q80DV", 1);
    ::setenv("VNT561_SIM_TIMING", "realistic-hs", 1);
    const auto fresh_run = [&](std::vector<std::string> args) {
        std::error_code ec;
        fs::remove_all(state, ec);
        fs::create_directories(state, ec);
        return run_process(copy, args);
    };
    const std::vector<std::string> common{"--sim", "--device", "W25Q80DV"};
    auto one = common;
    one.insert(one.end(), {"--programmer", "1-1.1", "auto", image});
    auto gang = common;
    gang.insert(gang.end(), {"gang", "auto", image});
    const double single = median_seconds([&] { return fresh_run(one); }, gang_runs);
    const double three = median_seconds([&] { return fresh_run(gang); }, gang_runs);
    if (single < 0 || three < 0) {
        std::fprintf(stderr, "bench_cli: a gang or single run failed\n");
        return;
    }
    std::printf(
        "vnt561-cli auto 128 KiB on W25Q80DV, realistic-hs simulator: one programmer %.3f s, gang of 3 %.3f s, "
        "ratio %.2f (target: close to 1)\n",
        single, three, three / single);
}

void print_line(const char* how, double read_id, double devices)
{
    std::printf(
        "vnt561-cli --sim read-id, zero-latency simulator, %s: %.3f s, devices (no programmer) %.3f s, "
        "ratio %.2f (target: read-id under 0.25 s)\n",
        how, read_id, devices, read_id / devices);
}

}  // namespace

int main()
{
    const fs::path data = exe_dir().parent_path() / "share" / "vnt561";
    const fs::path copy = fs::temp_directory_path() / ("vnt_bench_cli_" + std::to_string(::getpid()));
    std::error_code ec;
    fs::copy(data, copy, fs::copy_options::recursive, ec);
    if (ec || !configure_simulator()) {
        std::fprintf(stderr, "bench_cli: cannot prepare the data tree or the simulator\n");
        fs::remove_all(copy, ec);
        return 1;
    }

    const double read_id = median_seconds([&] { return run_in_process(copy, "read-id"); });
    const double devices = median_seconds([&] { return run_in_process(copy, "devices"); });
    const double process_read_id = median_seconds([&] { return run_process(copy, "read-id"); });
    const double process_devices = median_seconds([&] { return run_process(copy, "devices"); });
    if (read_id < 0 || devices < 0 || process_read_id < 0 || process_devices < 0) {
        fs::remove_all(copy, ec);
        std::fprintf(stderr, "bench_cli: a run of the tool failed\n");
        return 1;
    }
    print_line("in-process", read_id, devices);
    print_line("as a process", process_read_id, process_devices);
    measure_gang(copy);
    fs::remove_all(copy, ec);
    return 0;
}
