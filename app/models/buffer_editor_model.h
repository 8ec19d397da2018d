// The buffer editor window's model: the headless editor of the image
// buffer, plus finding bytes or text and comparing the buffer with an image
// file, each reported in the window's status line. One editor lives for the
// whole run, so the window reopens where it was left.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/wusb.h"
#include "files/buffer_editor.h"
#include "files/buffer_search.h"

namespace vnt::app {

class buffer_editor_model {
public:
    buffer_editor_model(const wusb_def& job, std::span<std::uint8_t> image);

    buffer_editor& editor() { return editor_; }
    const buffer_editor& editor() const { return editor_; }

    // Opening the window: the editor opens and any comparison ends.
    void open();
    // The current-address field: a blank and the caret's address in the
    // eight-digit form.
    std::string caret_text() const;

    // Finds a hexadecimal byte sequence ("5A A5") or a text from the caret
    // within the tab's range, without wrapping; a hit is shown with the
    // caret on it. Returns the status line.
    std::string find(std::string_view what, bool hex, search_direction direction);

    // Compares the chip (and the security registers when they are part of
    // the image) with what loading the file would give, over the range the
    // file covers, and shows the first difference. Returns the status line.
    std::string compare_with(const std::filesystem::path& path, bool hex);
    bool comparing() const { return comparing_; }
    // Shows the next difference after the caret (wrapping to the first).
    std::string next_difference();
    // Lets the compared file go (the window closes).
    void end_comparison();

private:
    std::string difference_status(std::optional<std::uint32_t> shown) const;

    const wusb_def& job_;
    std::span<std::uint8_t> image_;
    buffer_editor editor_;
    std::optional<std::uint32_t> last_found_;
    // The compared file as loaded: held only while the comparison is shown.
    std::vector<std::uint8_t> reference_;
    bool comparing_ = false;
    bool reference_longer_ = false;
};

// The editor of UserBuff under the job block wusb.
buffer_editor_model& image_buffer_editor();

}  // namespace vnt::app
