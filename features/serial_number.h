// The serial-number settings dialog without its window: the job block
// fields (100 enabled, 101 width, 104..119 start value least significant
// byte first, 120 step, 124 address, 128 quantity) and the start value's
// mirror in the image at the start address.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/log_line.h"
#include "core/message_box_text.h"
#include "core/wusb.h"

namespace vnt {

inline constexpr std::size_t serial_max_width = 16;
inline constexpr std::uint32_t serial_default_addr = 0x20;
inline constexpr std::uint32_t serial_block = 32768;

class serial_number_editor {
public:
    // `image` is the whole image buffer; the start value is mirrored at the
    // start address wherever that lies inside it.
    serial_number_editor(wusb_def& job, std::span<std::uint8_t> image);

    // Opening: a width outside 1..16 becomes 1; then the width and step are
    // applied as if typed, showing the start value and checking the address.
    void open();

    void set_enabled(bool ticked);
    // Width list text "1".."16"; other texts are refused (false).
    bool set_width(std::string_view text);
    // Address box text, hexadecimal (eight digits, optionally with a blank
    // after the fourth). A refused address is replaced by 0x20.
    void set_address(std::string_view text);
    // Step box text, decimal; returns the text to show ("1" when replaced).
    std::string set_step(std::string_view text);
    void set_quantity(std::string_view text);
    // Byte box `index` (0-15) now holds `text`.
    void edit_byte(std::size_t index, std::string_view text);

    // OK: the pop-up that keeps the dialog open, or nothing to close it.
    std::optional<message_box_text> ok() const;
    // Cancel: switches the feature off when the box is ticked.
    void cancel();

    // What the dialog shows.
    std::size_t enabled_bytes() const;
    const std::string& address_text() const { return address_text_; }
    std::array<std::string, 2> row_addresses() const;
    std::string byte_text(std::size_t index) const;
    const log_lines& messages() const { return messages_; }

private:
    std::span<std::uint8_t> mirror() const;
    void show_start_value();
    void write_start_value();
    void check_address(bool may_reset);

    wusb_def& job_;
    std::span<std::uint8_t> image_;
    std::string address_text_;
    log_lines messages_;
};

}  // namespace vnt
