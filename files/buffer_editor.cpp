/*
 * Keeps the editor's view state over the caller's image span and turns it into text for the front
 * end. first_ is the first address shown and caret_ an offset within the view, so every write
 * lands at first_ + caret_. scroll_to, wheel, go_to and reveal move first_ and keep last_scroll_
 * in step with it, inside the range the current tab sets. Typing, fill and copy change image_ in
 * place. The chip and security register sizes are read from job_ on each call rather than stored
 * here.
 */
#include "files/buffer_editor.h"

#include <algorithm>
#include <array>

#include "core/bi_text.h"
#include "core/hex_text.h"
#include "core/text_convert.h"

namespace vnt {

namespace {

constexpr std::uint32_t line_size = editor_bytes_per_line;
// Only a chip of exactly this size gets a shorter view: 128 / 16 = 8 lines instead of 16.
constexpr std::uint32_t small_chip = 128;
constexpr std::uint32_t view_size = editor_view_bytes;
constexpr std::size_t chars_per_byte = 3;  // " XY"

constexpr std::string_view char_table =
    "................................................0123456789..<.>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ......"
    "abcdefghijklmnopqrstuvwxyz......";

constexpr bi_text copy_same{"(start = end) Address Error!", "(开始地址 = 结束地址) 错误!"};
constexpr bi_text copy_reversed{"(start > end) Address Error!", "(开始地址 > 结束地址) 错误!"};
constexpr bi_text copy_target{"Object Address Error!", "目标地址 = 错误!"};
constexpr bi_text copy_outside{"(address > buffer) Address Error!", "(地址超出缓冲区) 错误!"};
constexpr bi_text copy_done{"copy = OK!", "复制 = 成功!"};

constexpr std::string_view edit_mode = "Edit";
constexpr std::string_view view_mode = "View(Read Only)";

// Rounds down to the start of a 16-byte line: 0x1234 gives 0x1230.
std::uint32_t floor_line(std::uint32_t value) { return value / line_size * line_size; }

}  // namespace

// The byte value indexes the table directly; values below 48 or from 128 up never reach it and
// show '.'.
char editor_char(std::uint8_t byte) { return byte >= 48 && byte < 128 ? char_table[byte] : '.'; }

buffer_editor::buffer_editor(const wusb_def& job, std::span<std::uint8_t> image) : job_(job), image_(image) {}

void buffer_editor::open()
{
    tab_ = tab::flash;
    // first_ is left alone, which is how the view stays where it was left.
    range_end_ = job_.chip_size();
    last_scroll_ = first_;
    pane_ = pane::data;
    caret_ = 0;
    digit_ = 0;
    // Both panes become writable again, even after a read-only session.
    data_writable_ = chars_writable_ = true;
}

std::string buffer_editor::set_mode(std::string_view text)
{
    // Only the exact read-only text counts; anything else, an empty text included, makes both
    // panes writable.
    const bool read_only = text == view_mode;
    data_writable_ = chars_writable_ = !read_only;
    return mode_text();
}

std::string buffer_editor::mode_text() const { return std::string(data_writable_ ? edit_mode : view_mode); }

bool buffer_editor::has_security_tab() const { return job_.secreg_on() == 1; }

void buffer_editor::select_tab(tab which)
{
    tab_ = which;
    if (which == tab::flash) {
        first_ = 0;
        range_end_ = job_.chip_size();
    } else {
        // The security register sits right after the flash in the image: with a chip of 0x1000 and
        // a register of 0x100, the tab covers 0x1000 up to 0x1100.
        first_ = job_.chip_size();
        range_end_ = job_.chip_size() + job_.secreg_size();
    }
    last_scroll_ = first_;
}

std::string buffer_editor::flash_range_text() const { return decToHex(0) + "-" + decToHex(job_.chip_size() - 1); }

std::string buffer_editor::security_range_text() const
{
    // Without a security register the text is a 0-0 range rather than an empty one.
    if (job_.secreg_on() != 1)
        return decToHex(0) + "-" + decToHex(0);
    return decToHex(job_.chip_size()) + "-" + decToHex(job_.chip_size() + job_.secreg_size() - 1);
}

std::size_t buffer_editor::view_lines() const
{
    // Smaller chips still get 16 lines; view() stops each line at the end of image_, so lines
    // beyond the buffer come out empty.
    return job_.chip_size() == small_chip ? small_chip / line_size : editor_view_bytes / line_size;
}

std::size_t buffer_editor::view_length() const { return view_lines() * line_size; }

buffer_view buffer_editor::view() const
{
    buffer_view out;
    for (std::size_t line = 0; line < view_lines(); ++line) {
        // 64-bit so the line address and the byte loop below cannot wrap past the top of the
        // 32-bit range.
        const std::uint64_t address = std::uint64_t{first_} + line * line_size;
        std::string hex = decToHex(static_cast<std::uint32_t>(address));
        std::replace(hex.begin(), hex.end(), ' ', '_');
        std::string data;
        std::string chars;
        for (std::uint64_t a = address; a < address + line_size && a < image_.size(); ++a) {
            data += " " + decTo2Hex(image_[a]);
            chars += editor_char(image_[a]);
        }
        out.addresses.push_back(" " + hex);
        out.data.push_back(std::move(data));
        out.chars.push_back(std::move(chars));
    }
    return out;
}

bool buffer_editor::scrollable() const { return job_.chip_size() > editor_view_bytes; }

std::uint32_t buffer_editor::scroll_to(std::uint32_t value)
{
    const std::uint32_t chip = job_.chip_size();
    if (tab_ == tab::flash && value >= chip)
        value = 0;
    if (tab_ == tab::security && value <= chip)
        value = chip;
    const bool forward = value > last_scroll_;
    // A forward move landing one byte past a line start goes to the next line; otherwise the value
    // rounds down. From last_scroll_ 0x20, 0x21 gives 0x30, while 0x2F gives 0x20.
    value = forward && value % line_size == 1 ? floor_line(value) + line_size : floor_line(value);
    last_scroll_ = value;
    // first_ never passes the start of the last full view of the range: range_end_ 0x1000 allows
    // at most 0xF00, and a range no larger than a view allows only 0.
    const std::uint32_t last_view = range_end_ > view_size ? range_end_ - view_size : 0;
    first_ = std::min(value, last_view);
    return first_;
}

std::uint32_t buffer_editor::wheel(int notches)
{
    const std::int64_t lowest = tab_ == tab::security ? job_.chip_size() : 0;
    // Signed 64-bit so a target below 0, or a range shorter than a view, compares as a negative
    // number instead of wrapping.
    const std::int64_t highest = std::int64_t{range_end_} - std::int64_t{editor_view_bytes};
    const std::int64_t target = std::int64_t{first_} + std::int64_t{notches} * line_size;
    // A move is taken whole or not at all: three notches down with only two lines left leave
    // first_ where it is.
    if ((notches > 0 && target <= highest) || (notches < 0 && target >= lowest)) {
        first_ = static_cast<std::uint32_t>(target);
        last_scroll_ = first_;
    }
    return first_;
}

std::uint32_t buffer_editor::go_to(std::uint32_t address)
{
    const std::uint32_t chip = job_.chip_size();
    // An address beyond the flash shows the flash's last full view instead: chip 0x10000 gives
    // 0xFF00, and a chip of one view or less gives 0.
    if (address >= chip)
        address = chip <= view_size ? 0 : chip - view_size;
    reveal(address);
    return first_;
}

bool buffer_editor::reveal(std::uint32_t address)
{
    const std::uint32_t chip = job_.chip_size();
    const bool security = address >= chip;
    // Rejects addresses past the security register, security addresses when the job has no
    // register, and anything beyond the image, before any state changes.
    if ((security && (!has_security_tab() || address - chip >= job_.secreg_size())) || address >= image_.size())
        return false;
    if (security != (tab_ == tab::security))
        select_tab(security ? tab::security : tab::flash);
    const std::uint32_t lowest = security ? chip : 0;
    const std::uint32_t last_view =
        range_end_ > lowest + view_length() ? range_end_ - static_cast<std::uint32_t>(view_length()) : lowest;
    // The line holding the address, held back so the view stays full; the caret then sits lower in
    // the view. Chip 0x10000 and address 0xFFF5 give first_ 0xFF00 and caret 0xF5.
    first_ = std::min(floor_line(address), std::max(last_view, lowest));
    last_scroll_ = first_;
    caret_ = address - first_;
    digit_ = 0;
    return true;
}

void buffer_editor::click_data(std::size_t line, std::size_t column)
{
    pane_ = pane::data;
    // Each byte takes three characters, so column 7 is byte 2; line and byte are clamped so a
    // click past the text picks the last line or byte.
    const std::size_t byte = std::min(column / chars_per_byte, std::size_t{line_size} - 1);
    caret_ = std::min(line, view_lines() - 1) * line_size + byte;
    // Position 2 of the three is the low digit: column 8 selects byte 2, low nibble.
    digit_ = column % chars_per_byte == 2 ? 1 : 0;
}

void buffer_editor::click_chars(std::size_t line, std::size_t column)
{
    pane_ = pane::chars;
    caret_ = std::min(line, view_lines() - 1) * line_size + std::min(column, std::size_t{line_size} - 1);
    digit_ = 0;
}

std::uint32_t buffer_editor::caret_address() const { return first_ + static_cast<std::uint32_t>(caret_); }

bool buffer_editor::writable_byte(std::uint64_t address) const { return address < image_.size(); }

void buffer_editor::move_caret(std::size_t steps_per_byte)
{
    // In the data pane the first digit only moves to the low nibble. On the view's last byte the
    // caret stays, so further keys keep overwriting that byte (its low nibble in the data pane).
    const bool last_byte = caret_ + 1 >= view_length();
    if (steps_per_byte == 2 && digit_ == 0) {
        digit_ = 1;
        return;
    }
    if (last_byte)
        return;
    ++caret_;
    digit_ = 0;
}

bool buffer_editor::type_data(char key)
{
    // Lower-case letters are raised so one check and one hexToChar call cover both cases.
    const char upper = key >= 'a' && key <= 'f' ? static_cast<char>(key - 'a' + 'A') : key;
    const bool hex_digit = (upper >= '0' && upper <= '9') || (upper >= 'A' && upper <= 'F');
    if (!data_writable_ || !hex_digit || !writable_byte(caret_address()))
        return false;
    const std::uint8_t nibble = hexToChar(std::string_view(&upper, 1));
    std::uint8_t& byte = image_[caret_address()];
    // Replaces only the selected nibble: byte 0x3C with key 'a' becomes 0xAC on the high digit and
    // 0x3A on the low one.
    byte = digit_ == 0 ? static_cast<std::uint8_t>((byte & 0x0F) | nibble << 4)
                       : static_cast<std::uint8_t>((byte & 0xF0) | nibble);
    move_caret(2);
    return true;
}

bool buffer_editor::type_char(std::string_view character)
{
    if (!chars_writable_ || character.empty() || !writable_byte(caret_address()))
        return false;
    image_[caret_address()] = static_cast<std::uint8_t>(character.front());
    move_caret(1);
    return true;
}

void buffer_editor::fill(std::string_view value_text)
{
    const std::uint8_t value = value_text == "FF" ? 0xFF : 0x00;
    // Only the flash part, clamped to the buffer; the security register bytes after the chip are
    // left as they are.
    std::fill_n(image_.begin(), std::min<std::size_t>(job_.chip_size(), image_.size()), value);
}

buffer_editor::copy_result buffer_editor::copy(std::string_view start, std::string_view end, std::string_view target)
{
    // Each text goes through aA_str and then hexToInt. The checks below run in this order, so the
    // first one that fails picks the message.
    const std::uint64_t from = hexToInt(aA_str(start));
    const std::uint64_t to = hexToInt(aA_str(end));
    const std::uint64_t dest = hexToInt(aA_str(target));
    const auto refused = [this](const bi_text& why) { return copy_result{false, why.in(job_)}; };
    if (from == to)
        return refused(copy_same);
    if (from > to)
        return refused(copy_reversed);
    // The end is exclusive: start 0x100, end 0x200, target 0x300 copies 0x100 bytes. A target
    // strictly inside the source is refused; one equal to the start or below it passes.
    if (from < dest && dest < to)
        return refused(copy_target);
    // 64-bit sums, so large target texts cannot wrap around the buffer check.
    if (to > image_.size() || dest + (to - from) > image_.size())
        return refused(copy_outside);
    const auto first = image_.begin() + static_cast<std::ptrdiff_t>(from);
    std::copy(first, first + static_cast<std::ptrdiff_t>(to - from),
              image_.begin() + static_cast<std::ptrdiff_t>(dest));
    return {true, copy_done.in(job_)};
}

}  // namespace vnt
