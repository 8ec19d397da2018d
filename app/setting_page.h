// The SPI settings of the main window's Setting page and the work-voltage
// text of its chip panel, as they follow the current chip.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/wusb.h"

namespace vnt::app {

inline constexpr std::string_view spi_x1_text = "X1: Standard SPI";
inline constexpr std::string_view spi_x2_text = "X2: Dual SPI";
inline constexpr std::string_view spi_x4_text = "X4: Quad SPI";

// The SPI I/O widths the chip offers; nothing for chips without SPI, whose
// list stays as it was. X4 is offered only when the configuration file names
// the quad-enable bit; X2 also on larger chips without it.
std::optional<std::vector<std::string_view>> SPI_Qund_Dual_Select(const wusb_def& job);

// Replaces an SPI clock code other than the three known ones by the normal
// clock, as the speed list shows it.
void normalise_spi_clock(wusb_def& job);

// The work voltage as the chip panel shows it ("3.3V"; unknown codes too).
std::string disp_WorkVolt(const wusb_def& job);

}  // namespace vnt::app
