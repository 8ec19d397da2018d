/*
 * Wraps a buffer_editor over the image span and adds search and file comparison, each returning a
 * status line in the job's language. find remembers its last hit so a repeated forward search
 * moves past it. compare_with keeps a reference copy that next_difference and difference_status
 * read until end_comparison clears it. One instance over UserBuff lives in a function-local
 * static.
 */
#include "app/models/buffer_editor_model.h"

#include "core/bi_text.h"
#include "core/globals.h"
#include "core/hex_text.h"
#include "files/image_compare.h"
#include "files/image_rules.h"

namespace vnt::app {
namespace {

constexpr bi_text bad_hex{"Find: pairs of hexadecimal digits, such as 5A A5", "查找: 成对的十六进制数字, 如 5A A5"};
constexpr bi_text nothing_to_find{"Find: nothing to find", "查找: 内容为空"};
constexpr bi_text found_at{"Found at ", "找到: "};
constexpr bi_text not_found{"Not found", "未找到"};
constexpr bi_text no_difference{"The buffer holds what the file holds", "缓冲区与文件相同"};
constexpr bi_text bytes_differ{" bytes differ, this one at ", " 个字节不同, 当前差异: "};
constexpr bi_text file_longer{" (the file is longer than the chip: the rest is not compared)",
                              " (文件比芯片长: 超出部分未比较)"};

std::string address_text(std::uint32_t address) { return decToHex(address) + "H"; }

}  // namespace

buffer_editor_model::buffer_editor_model(const wusb_def& job, std::span<std::uint8_t> image)
    : job_(job), image_(image), editor_(job, image)
{
}

void buffer_editor_model::open()
{
    editor_.open();
    last_found_.reset();
    end_comparison();
}

void buffer_editor_model::end_comparison()
{
    reference_ = {};
    comparing_ = false;
    reference_longer_ = false;
}

std::string buffer_editor_model::caret_text() const { return " " + decToHex(editor_.caret_address()); }

std::string buffer_editor_model::find(std::string_view what, bool hex, search_direction direction)
{
    // In text mode the needle is the raw bytes of the typed text; hex mode replaces it with the
    // parsed pairs, and a parse failure returns the hint before the empty check.
    std::vector<std::uint8_t> needle(what.begin(), what.end());
    if (hex) {
        const auto parsed = parse_search_bytes(what);
        if (!parsed)
            return bad_hex.in(job_);
        needle = *parsed;
    }
    if (needle.empty())
        return nothing_to_find.in(job_);

    // On the security tab the search starts at chip_size, where the registers follow the flash in
    // the buffer, and otherwise at 0; the end is the editor's current range end.
    const std::uint32_t begin = editor_.current_tab() == buffer_editor::tab::security ? job_.chip_size() : 0;
    const std::uint32_t caret = editor_.caret_address();
    // A hit the caret sits on is passed over, so repeating the search moves on.
    const bool on_hit = last_found_ == caret;
    // Example: a hit at 100H leaves the caret there, so the next forward search starts at 101H; a
    // backward search starts from the caret unchanged.
    const std::uint32_t from = direction == search_direction::forward && on_hit ? caret + 1 : caret;
    const auto found = find_bytes(image_, begin, editor_.range_end(), from, needle, direction);
    // A hit the editor cannot reveal is reported as not found, and last_found_ keeps its earlier
    // value.
    if (!found || !editor_.reveal(*found))
        return not_found.in(job_);
    last_found_ = *found;
    return found_at.in(job_) + address_text(*found);
}

std::string buffer_editor_model::compare_with(const std::filesystem::path& path, bool hex)
{
    // The file is read over image_save_length, the length an image save covers; a failed read ends
    // any earlier comparison and returns the reader's error text.
    file_reference file = read_reference(path, hex, image_save_length(job_), job_.chinese());
    if (!file.read) {
        end_comparison();
        return file.error;
    }
    reference_ = std::move(file.bytes);
    reference_longer_ = file.longer;
    comparing_ = true;
    // The first difference is searched from address 0; with none, the caret stays where it was.
    const auto shown = first_difference(image_, reference_, 0);
    if (shown)
        editor_.reveal(*shown);
    return difference_status(shown);
}

std::string buffer_editor_model::next_difference()
{
    // Searches from the caret address; when nothing is found the caret stays and the status
    // reports no difference.
    const auto shown = vnt::next_difference(image_, reference_, editor_.caret_address());
    if (shown)
        editor_.reveal(*shown);
    return difference_status(shown);
}

std::string buffer_editor_model::difference_status(std::optional<std::uint32_t> shown) const
{
    // The count is taken over the whole buffer on every call, so three differing bytes read as 3,
    // the phrase, then the shown address with its H suffix.
    std::string status =
        shown ? std::to_string(count_differences(image_, reference_)) + bytes_differ.in(job_) + address_text(*shown)
              : no_difference.in(job_);
    if (reference_longer_)
        status += file_longer.in(job_);
    return status;
}

buffer_editor_model& image_buffer_editor()
{
    // Built on first call over the global job block and image buffer, so the editor's state
    // survives closing and reopening the window.
    static buffer_editor_model editor(wusb, UserBuff);
    return editor;
}

}  // namespace vnt::app
