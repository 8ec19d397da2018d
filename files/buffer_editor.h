// The buffer editor's model: a hex and character view of 256 bytes of the
// image buffer at a time, scrolling and goto, digit and character
// overtyping, fill and copy. It works on the buffer directly; there is no
// undo. The front end keeps one editor for the life of the program, so the
// address shown survives between openings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/wusb.h"

namespace vnt {

inline constexpr std::size_t editor_bytes_per_line = 16;
inline constexpr std::size_t editor_view_bytes = 256;
inline constexpr const char* editor_heading = "\n  Address   00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F     ASCII";

struct buffer_view {
    std::vector<std::string> addresses;  // " 0001_2340"
    std::vector<std::string> data;       // " 5C 00 .." (16 per line)
    std::vector<std::string> chars;      // 16 per line
};

// The character shown for a byte: digits, letters and < > ? @; "." otherwise.
char editor_char(std::uint8_t byte);

class buffer_editor {
public:
    enum class tab { flash, security };
    enum class pane { data, chars };

    // `image` is the whole image buffer.
    buffer_editor(const wusb_def& job, std::span<std::uint8_t> image);

    // Opening: flash tab, range = the chip, "Edit" mode; the view stays
    // where it was left.
    void open();
    // "Edit" makes both panes writable, "View(Read Only)" neither; any other
    // text is taken as "Edit". Returns the text the selector shows.
    std::string set_mode(std::string_view text);
    std::string mode_text() const;
    bool data_writable() const { return data_writable_; }
    bool chars_writable() const { return chars_writable_; }

    bool has_security_tab() const;
    void select_tab(tab which);
    std::string flash_range_text() const;
    std::string security_range_text() const;

    buffer_view view() const;
    std::uint32_t first_address() const { return first_; }
    std::uint32_t range_end() const { return range_end_; }
    bool scrollable() const;
    // The scroll bar moved to `value`: clamps to the tab, snaps to a line
    // and returns the first address now shown.
    std::uint32_t scroll_to(std::uint32_t value);
    // Mouse wheel: `notches` > 0 moves down.
    std::uint32_t wheel(int notches);
    // Goto: the flash line holding `address` with the caret on it; beyond
    // the chip, its last bytes. Returns the first address shown.
    std::uint32_t go_to(std::uint32_t address);
    // Shows `address` (on the tab that holds it) with the caret on it, for
    // a find or a difference; false, with nothing moved, outside both tabs.
    bool reveal(std::uint32_t address);
    tab current_tab() const { return tab_; }

    // Overtyping. Lines and columns are within the panes' texts.
    void click_data(std::size_t line, std::size_t column);
    void click_chars(std::size_t line, std::size_t column);
    pane last_pane() const { return pane_; }
    std::uint32_t caret_address() const;
    // The selected digit: 0 high nibble, 1 low nibble.
    int caret_digit() const { return digit_; }
    // A key typed into the data pane; false (and no change) for anything
    // but a hexadecimal digit, or while the pane is read-only.
    bool type_data(char key);
    // A character typed into the character pane: its first byte is stored.
    bool type_char(std::string_view character);

    // Fill: 0xFF when the value text is exactly "FF", 0x00 otherwise.
    void fill(std::string_view value_text);
    struct copy_result {
        bool copied = false;
        std::string status;  // the status line
    };
    // Copy of S .. E-1 to T (hexadecimal texts).
    copy_result copy(std::string_view start, std::string_view end, std::string_view target);

private:
    std::size_t view_lines() const;
    std::size_t view_length() const;
    void move_caret(std::size_t steps_per_byte);
    bool writable_byte(std::uint64_t address) const;

    const wusb_def& job_;
    std::span<std::uint8_t> image_;
    std::uint32_t first_ = 0;      // first address shown
    std::uint32_t range_end_ = 0;  // end of the range of the tab
    std::uint32_t last_scroll_ = 0;
    tab tab_ = tab::flash;
    pane pane_ = pane::data;
    std::size_t caret_ = 0;  // byte within the view
    int digit_ = 0;
    bool data_writable_ = true;
    bool chars_writable_ = false;
};

}  // namespace vnt
