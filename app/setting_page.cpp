/*
 * Chooses the SPI width list from the chip type and its configuration, repairs an unknown SPI
 * clock code, and formats the work voltage, all from the job block.
 */
#include "app/setting_page.h"

#include "core/device_text.h"
#include "features/config_names.h"

namespace vnt::app {

namespace {

// Smaller chips without a known quad-enable bit are offered X1 only.
constexpr std::uint32_t dual_spi_threshold = 8u << 20;

}  // namespace

std::optional<std::vector<std::string_view>> SPI_Qund_Dual_Select(const wusb_def& job)
{
    switch (job.chip_type()) {
    case chip_spi_nand: return std::vector{spi_x1_text, spi_x2_text, spi_x4_text};
    case chip_spi_nor:
        // An SPI NOR chip without configuration gets X1 only, whatever its size.
        if (job.has_config() == 0)
            return std::vector{spi_x1_text};
        if (quad_enable_known(job) == 1)
            return std::vector{spi_x1_text, spi_x2_text, spi_x4_text};
        // The threshold is 8 << 20, which is 8388608, so a chip of exactly that size is already
        // offered X2.
        if (job.chip_size() >= dual_spi_threshold)
            return std::vector{spi_x1_text, spi_x2_text};
        return std::vector{spi_x1_text};
    // Other chip types get nothing, so the caller leaves its list as it was.
    default: return std::nullopt;
    }
}

void normalise_spi_clock(wusb_def& job)
{
    const std::uint16_t code = job.spi_clock();
    // Any other code, including zero, becomes the normal clock.
    if (code != spi_clock_fast && code != spi_clock_normal && code != spi_clock_slow)
        job.set_spi_clock(spi_clock_normal);
}

std::string disp_WorkVolt(const wusb_def& job) { return ret_device_volt(job.volt()) + "V"; }

}  // namespace vnt::app
