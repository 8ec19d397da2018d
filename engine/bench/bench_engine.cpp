// Throughput of the chip operations over the simulated programmer.
//
// 1. Program, verify and read of a 128 MiB SPI NOR image over the
//    zero-latency simulator, beside a bare loop that makes the same block
//    copies, sums and compares on the same buffers.
// 2. Programming a 16 MiB SPI NOR chip under the simulator's realistic
//    high-speed timing, beside the model's own lower bound: chip program
//    time plus the wire time of every transfer.
// 3. The write-protect check's one register read before an erase or
//    program, under the same timing, beside programming a 1 MiB chip.
#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "core/globals.h"
#include "engine/engine_clock.h"
#include "engine/engine_state.h"
#include "engine/operator_desk.h"
#include "engine/usb_send.h"
#include "link/cusb.h"
#include "link/link_lock.h"
#include "link/transport.h"
#include "link/usb_binding.h"

namespace {

using namespace vnt;
using seconds = std::chrono::duration<double>;

constexpr std::uint32_t block = 32768;
constexpr std::uint32_t big_chip = 128u << 20;
constexpr std::uint32_t timed_chip = 16u << 20;

int (*sim_configure)(const char*, const char*) = nullptr;
int (*sim_reset)() = nullptr;

bool bind_simulator()
{
    set_usb_library_path(VNT561SIM_PATH);
    void* lib = dlopen(VNT561SIM_PATH, RTLD_NOW);
    if (lib == nullptr)
        return false;
    sim_configure = reinterpret_cast<int (*)(const char*, const char*)>(dlsym(lib, "vnt561sim_configure"));
    sim_reset = reinterpret_cast<int (*)()>(dlsym(lib, "vnt561sim_reset"));
    return sim_configure != nullptr && sim_reset != nullptr;
}

template <typename F>
double timed(F&& f)
{
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return seconds(std::chrono::steady_clock::now() - t0).count();
}

struct engine_session {
    closed_desk desk;
    steady_engine_clock clock;
    usb_send engine{desk, clock};

    bool open(const char* chip, const char* timing, std::uint32_t size)
    {
        sim_reset();
        if (sim_configure("chip", chip) != 0 || sim_configure("timing", timing) != 0 ||
            sim_configure("version", "H100") != 0)
            return false;
        reset_engine_state();
        wusb.clear();
        wusb.set_chip_type(chip_spi_nor);
        wusb.set_chip_size(size);
        wusb.set_prog_len(size);
        wusb.set_erase_mode(1);
        link_guard guard = lock_link();
        if (!cusb.Connent())
            return false;
        UsbConnectStatus = 1;
        newUsb = 1;
        return true;
    }

    std::uint32_t run(std::uint32_t code)
    {
        {
            link_guard guard = lock_link();
            cusb.OptionDownLoad();
        }
        usb_send_func = code;
        engine.usb_send_read_function();
        return usb_send_func_ret;
    }
};

void print_line(const char* what, double ours, double bare, std::uint32_t bytes)
{
    const double mb = bytes / 1e6;
    std::printf("%s: ours %.3f s (%.1f MB/s), bare loop %.3f s (%.1f MB/s), ratio %.2f\n", what, ours, mb / ours, bare,
                mb / bare, bare / ours);
}

int zero_latency_figures()
{
    std::mt19937 gen(561);
    std::generate_n(UserBuff.begin(), big_chip, [&] { return static_cast<std::uint8_t>(gen()); });
    std::vector<std::uint8_t> chip(big_chip, 0xFF);
    std::uint32_t sink = 0;

    // Per block the host copies the image and sums it for the header; the
    // programmer sums it again against the header and programs it, which
    // on flash can only clear bits.
    const double bare_program = timed([&] {
        for (std::uint32_t b = 0; b < big_chip; b += block) {
            std::memcpy(outBuff32k.data(), &UserBuff[b], block);
            sink += std::accumulate(outBuff32k.begin(), outBuff32k.end(), std::uint32_t{0});
            sink -= std::accumulate(outBuff32k.begin(), outBuff32k.end(), std::uint32_t{0});
            for (std::uint32_t i = 0; i < block; ++i)
                chip[b + i] &= outBuff32k[i];
        }
    });
    const double bare_verify = timed([&] {
        for (std::uint32_t b = 0; b < big_chip; b += block) {
            std::memcpy(inBuff32k.data(), &chip[b], block);
            sink += static_cast<std::uint32_t>(std::memcmp(inBuff32k.data(), &UserBuff[b], block) != 0);
        }
    });
    const double bare_read = timed([&] {
        for (std::uint32_t b = 0; b < big_chip; b += block) {
            std::memcpy(inBuff32k.data(), &chip[b], block);
            std::memcpy(&UserBuff[b], inBuff32k.data(), block);
        }
    });

    // The zero-latency simulator never waits, nor does the host for it.
    set_link_pause([](std::chrono::milliseconds) {});
    engine_session s;
    if (!s.open("nor:size=128M,id=EF4018", "zero", big_chip) || s.run(cmd_erase) != 0) {
        std::fprintf(stderr, "bench_engine: the simulated programmer did not answer\n");
        return 1;
    }
    std::uint32_t result = 0;
    const double program = timed([&] { result |= s.run(cmd_program); });
    const double verify = timed([&] { result |= s.run(cmd_verify); });
    const double read = timed([&] { result |= s.run(cmd_read); });
    if (result != 0 || sink == 0xFFFFFFFF) {
        std::fprintf(stderr, "bench_engine: an operation failed\n");
        return 1;
    }
    print_line("program 128 MiB, zero-latency simulator", program, bare_program, big_chip);
    print_line("verify 128 MiB, zero-latency simulator", verify, bare_verify, big_chip);
    print_line("read 128 MiB, zero-latency simulator", read, bare_read, big_chip);
    return 0;
}

// The model's lower bound for programming `size` bytes of data pages over
// high-speed USB: per 32 KiB block a header, its acknowledgement, the data
// and the result reply on the wire (125 us per transfer plus 13 x 512 bytes
// per microframe), and per 256-byte page 700 us plus its serial transfer at
// the 21 MHz SPI clock.
double model_lower_bound(std::uint32_t size)
{
    const auto wire = [](double bytes) { return 125e-6 + bytes / (13.0 * 512 * 8000); };
    const double blocks = size / double(block);
    const double pages = size / 256.0;
    return blocks * (3 * wire(64) + wire(block)) + pages * (700e-6 + 256.0 / (21e6 / 8));
}

int realistic_figure()
{
    set_link_pause({});
    std::mt19937 gen(16);
    std::generate_n(UserBuff.begin(), timed_chip, [&] { return static_cast<std::uint8_t>(gen()); });
    engine_session s;
    if (!s.open("nor:size=16M,id=EF4018", "realistic-hs", timed_chip)) {
        std::fprintf(stderr, "bench_engine: the simulated programmer did not answer\n");
        return 1;
    }
    std::uint32_t result = 0;
    const double program = timed([&] { result = s.run(cmd_program); });
    if (result != 0) {
        std::fprintf(stderr, "bench_engine: programming failed (%u)\n", result);
        return 1;
    }
    const double bound = model_lower_bound(timed_chip);
    std::printf(
        "program 16 MiB SPI NOR, realistic high-speed timing: ours %.3f s, model lower bound %.3f s, "
        "ratio %.3f (%.1f %% above the bound)\n",
        program, bound, bound / program, (program / bound - 1) * 100);
    return 0;
}

int write_protect_check_figure()
{
    constexpr std::uint32_t size = 1u << 20;
    constexpr int reads = 100;
    constexpr char layout_file[] = "W25Q_JV3.cfg";
    std::fill_n(UserBuff.begin(), size, std::uint8_t{0x5A});
    engine_session s;
    if (!s.open("nor:size=1M,id=EF4014,regs=3,layout=W25Q_JV3", "realistic-hs", size)) {
        std::fprintf(stderr, "bench_engine: the simulated programmer did not answer\n");
        return 1;
    }
    wusb.set_has_config(3);
    std::memcpy(devi.config_file().data(), layout_file, sizeof layout_file);
    std::uint32_t result = 0;
    const double program = timed([&] { result = s.run(cmd_program); });
    double exchanges = 0;
    {
        link_guard guard = lock_link();
        result |= cusb.ObjInit();
        exchanges = timed([&] {
            for (int i = 0; i < reads; ++i)
                result |= cusb.ObjReadCfg();
        });
        result |= cusb.ObjUnInit();
    }
    devi.clear();
    if (result != 0) {
        std::fprintf(stderr, "bench_engine: the write-protect check's exchanges failed\n");
        return 1;
    }
    const double one = exchanges / reads;
    std::printf(
        "write-protect check, realistic high-speed timing: one register read %.3f ms per run, "
        "%.3f %% of programming 1 MiB (%.3f s)\n",
        one * 1e3, one / program * 100, program);
    return 0;
}

}  // namespace

int main()
{
    if (!bind_simulator()) {
        std::fprintf(stderr, "bench_engine: cannot load the simulator library\n");
        return 1;
    }
    if (const int r = zero_latency_figures())
        return r;
    if (const int r = realistic_figure())
        return r;
    return write_protect_check_figure();
}
