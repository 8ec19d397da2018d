// The options window and the SPI speed window without their widgets. Every
// change lands in the job block at once; the options reach the database
// header when the window closes, the SPI speed code at each click. "Read
// twice and compare" is a host setting of our own (app/read_twice_option.h).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/db_records.h"
#include "core/log_line.h"
#include "core/wusb.h"

namespace vnt {

// "When ID Error" items (byte 160: 0 ask, 1 abort, 2 continue) and erase items.
std::array<std::string_view, 3> id_error_items(bool chinese);
std::array<std::string_view, 2> erase_items(bool chinese);

struct option_view {
    bool sound = false;
    bool clear_buffer = false;
    bool check_pins = false;
    bool check_id = false;
    bool id_error_enabled = false;             // the label and list follow the chip-ID box
    bool erase_and_id_enabled = false;         // the erase list and the chip-ID box follow the Erase item
    std::optional<std::size_t> id_error_item;  // nothing: the list's text stays as it was
    std::size_t erase_item = 0;
    bool read_twice = false;

    friend bool operator==(const option_view&, const option_view&) = default;
};

class option_dialog {
public:
    option_dialog(wusb_def& job, bool chinese);

    option_view view() const;

    void set_sound(bool on) { job_.set_sound_on(on ? 1 : 0); }
    void set_clear_buffer(bool on) { job_.set_clear_buff(on ? 1 : 0); }
    void set_check_pins(bool on) { job_.set_check_pins(on ? 1 : 0); }
    void set_check_id(bool on) { job_.set_check_id(on ? 1 : 0); }
    // An item text of the current language; other texts change nothing.
    void choose_id_error(std::string_view item);
    // "Chip Erase" sets whole-chip erase, any other choice non-blank erase.
    void choose_erase(std::string_view item);
    // Kept in the settings file; empty when kept, otherwise why not (the
    // choice holds for this run all the same).
    std::string set_read_twice(bool on);

    // Closing: the options become the header's defaults.
    void close(fhead_def& head) const;

private:
    wusb_def& job_;
    bool chinese_;
    bool read_twice_;
};

enum class spi_speed_button : std::uint8_t { fast, normal, slow };

struct spi_speed_note {
    log_colour colour = log_colour::ok;
    std::array<std::string_view, 4> lines{};
};

// Opening: the button of the current code; an unknown code becomes Normal in
// the job block and the header.
spi_speed_button open_spi_speed(wusb_def& job, fhead_def& head);
// A click stores the button's code in both and gives the note to print.
spi_speed_note choose_spi_speed_button(wusb_def& job, fhead_def& head, spi_speed_button button, bool chinese);

}  // namespace vnt
