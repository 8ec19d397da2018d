// Shows that the 512 MiB image buffer costs memory only for the pages a chip
// image actually touches.
#include <cstdio>
#include <fstream>
#include <string>

#include "core/globals.h"
#include "core/job_fill.h"

namespace {

// Resident set size of this process in MiB, from /proc/self/status.
double resident_mib()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            double kib = 0;
            status >> kib;
            return kib / 1024.0;
        }
        status.ignore(1 << 12, '\n');
    }
    return -1;
}

}  // namespace

int main()
{
    constexpr double image_mib = 16;
    const double reserved_mib = static_cast<double>(vnt::user_buff_size) / (1 << 20);
    std::printf("resident at start: %.1f MiB (image buffer %.0f MiB reserved)\n", resident_mib(), reserved_mib);

    vnt::wusb.set_chip_size(static_cast<std::uint32_t>(image_mib) << 20);
    const std::size_t cleared = vnt::clear_image_buffer();
    std::printf("resident after clearing a %.0f MiB chip image: %.1f MiB (%zu bytes set to 0xFF)\n", image_mib,
                resident_mib(), cleared);
    return 0;
}
