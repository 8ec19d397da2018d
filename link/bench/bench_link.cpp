// Host plus simulator cost of one 32 KiB object block, printed beside a
// plain copy of 32 KiB.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "core/globals.h"
#include "link/cusb.h"
#include "link/usb_binding.h"

namespace {

using vnt::cusb;

// 0x800000 / 0x8000 gives 256 blocks of 32 KiB per pass over an 8 MiB chip.
constexpr std::uint32_t chip_size = 0x800000;
constexpr std::uint32_t blocks_per_pass = chip_size / 0x8000;
constexpr int passes = 8;

// Times a single call of run and divides by count, so a run that loops count times yields the mean
// microseconds per iteration; steady_clock keeps wall-clock adjustments out of the figure.
double microseconds_per(std::size_t count, const std::function<void()>& run)
{
    const auto start = std::chrono::steady_clock::now();
    run();
    const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
    return spent.count() / static_cast<double>(count);
}

double memcpy_us()
{
    std::vector<std::uint8_t> from(32768, 0x5A), to(32768);
    constexpr std::size_t copies = 20000;
    return microseconds_per(copies, [&] {
        for (std::size_t i = 0; i < copies; ++i) {
            // Changing one byte per copy, together with the empty asm that clobbers memory, keeps
            // the compiler from merging or dropping the 20000 copies.
            from[i % from.size()] = static_cast<std::uint8_t>(i);
            std::memcpy(to.data(), from.data(), from.size());
            asm volatile("" : : "r"(to.data()) : "memory");
        }
    });
}

// The USB library is the simulator's, so cusb talks to it in place of hardware. The job block
// describes an 8 MiB SPI NOR chip programmed in full, and it must be sent before ObjInit opens the
// chip. Any non-zero step returns false, which main reports as no answer.
bool prepare()
{
    vnt::set_usb_library_path(VNT561SIM_PATH);
    if (!cusb.Connent()) {
        return false;
    }
    vnt::wusb.clear();
    vnt::wusb.set_chip_type(vnt::chip_spi_nor);
    vnt::wusb.set_chip_size(chip_size);
    vnt::wusb.set_prog_len(chip_size);
    return cusb.OptionDownLoad() == 0 && cusb.ObjInit() == 0;
}

void erase()
{
    // A non-zero ObjErase means its answer is still to come, so this waits up to 60 s for it and
    // ignores that result too.
    if (cusb.ObjErase() != 0) {
        cusb.ObjEraseWaitRet(60000);
    }
}

// Writes the whole chip `passes` times, erasing in between (not timed).
double write_us(std::uint8_t fill, bool uniform, int& failures)
{
    double total = 0;
    for (int pass = 0; pass < passes; ++pass) {
        erase();
        // The uniform run leaves every block all 0xFF, so each block goes without a data phase. In
        // the other run block 0 writes 0 into an all-0x00 buffer, and from block 1 on the
        // accumulated bytes make the buffer non-uniform.
        vnt::outBuff32k.fill(fill);
        total += microseconds_per(blocks_per_pass, [&] {
            for (std::uint32_t b = 0; b < blocks_per_pass; ++b) {
                if (!uniform) {
                    vnt::outBuff32k[b % 32768] = static_cast<std::uint8_t>(b);
                }
                const std::uint32_t start = b * 0x8000;
                // Each non-zero result counts as one failure; SmartAdd and total both get the chip
                // size.
                failures += cusb.ObjWrit(start, start + 0x8000, chip_size, chip_size) != 0;
            }
        });
    }
    // total sums one per-block mean for each pass, so this is the mean over all passes.
    return total / passes;
}

double read_us(int& failures)
{
    // Timed as one span over every pass, since reads need no untimed erase between passes; count
    // is therefore blocks_per_pass * passes.
    return microseconds_per(blocks_per_pass * passes, [&] {
        for (int pass = 0; pass < passes; ++pass) {
            for (std::uint32_t b = 0; b < blocks_per_pass; ++b) {
                const std::uint32_t start = b * 0x8000;
                failures += cusb.ObjRead(start, start + 0x8000, chip_size) != 0;
            }
        }
    });
}

}  // namespace

int main()
{
    if (!prepare()) {
        std::fprintf(stderr, "bench_link: the simulator did not answer\n");
        return 1;
    }
    int failures = 0;
    // The order matters: reads follow the non-uniform write, so they fetch the data it left on the
    // chip.
    const double copy = memcpy_us();
    const double uniform = write_us(0xFF, true, failures);
    const double data = write_us(0x00, false, failures);
    const double read = read_us(failures);
    std::printf("object block write (uniform): %.2f us/block, memcpy 32 KiB %.2f us\n", uniform, copy);
    std::printf("object block write (non-uniform): %.2f us/block, memcpy 32 KiB %.2f us\n", data, copy);
    std::printf("object block read (non-uniform): %.2f us/block, memcpy 32 KiB %.2f us\n", read, copy);
    // The chip and link are closed before failures are reported, so both exits leave the simulator
    // closed.
    cusb.ObjUnInit();
    cusb.Close();
    if (failures != 0) {
        std::fprintf(stderr, "bench_link: %d blocks failed\n", failures);
        return 1;
    }
    return 0;
}
