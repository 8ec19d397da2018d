// The main window's "Progragming Area" group and its coupling with the
// Auto-page steps. The functions update the job block and return what the
// boxes show.
//
// Job block: 92 area C (status registers), 93 area B (security registers),
// 94 area A (flash, always 1), 95 SPI I/O width, 177 security-register step,
// 329 write-configuration step.
#pragma once

#include <string>
#include <string_view>

#include "core/wusb.h"

namespace vnt {

struct check_box_state {
    bool checked = false;
    bool enabled = false;

    friend bool operator==(const check_box_state&, const check_box_state&) = default;
};

struct programming_area_view {
    std::string flash_text;          // "A: Flash(<size text>)", always ticked
    check_box_state security;        // "B: Security Register"
    std::string security_size_text;  // "(3x<size of one register> Bytes)" or empty
    check_box_state status;          // "C: Status Register"
    bool editor_enabled = false;     // the button that opens the register editor
    bool spi_lists_enabled = false;  // SPI I/O width and SPI speed lists
};

// Sets the group up for the current device; `size_text` is the size shown
// on the main window.
programming_area_view disp_secReg_flash(wusb_def& job, std::string_view size_text);

// The Auto-page "WritConfig" box was clicked; returns the state of box C.
// Unticking leaves box C's enabled state as it was (`c_enabled`).
check_box_state checkBoxWritConfig_Click(wusb_def& job, bool ticked, bool c_enabled);
// The Auto-page "SecurityReg" box was clicked; returns the state of box B.
check_box_state checkBoxSecurityReg_Click(wusb_def& job, bool ticked, bool b_enabled);
// Box A was clicked: it stays ticked, and so does the flash area.
void flash_area_click(wusb_def& job, bool ticked);
// Box C was clicked (only acts when the device has registers).
void status_area_click(wusb_def& job, bool ticked);
// Box B was clicked.
void security_area_click(wusb_def& job, bool ticked);

}  // namespace vnt
