// The chip detection window: its status and ID lines, whether Devect is
// offered, and the matching records, as the opening query, a detection and
// refused exchanges leave them. While an exchange runs the window is busy:
// Devect and the list wait for its outcome.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/chip_detection.h"
#include "app/models/colour.h"
#include "core/log_line.h"

namespace vnt {

class detection_dialog {
public:
    // Before the opening query's outcome: busy, nothing offered yet.
    detection_dialog() = default;

    // An exchange was handed to the helper.
    void exchange_started() { busy_ = true; }
    // The controller refused the exchange (another one runs, or a command).
    void refused(const log_line& refusal);
    void opened(const detect_opening& opening);
    void detected(const app::chip_detection& found);

    const std::string& status() const { return status_; }
    const std::string& id_text() const { return id_text_; }
    bool busy() const { return busy_; }
    bool detect_enabled() const { return offered_ && !busy_; }
    std::vector<std::string> names() const;
    // The record of list row `row`, for the double-click; nothing while busy.
    std::optional<app::device_entry> entry(std::size_t row) const;

private:
    std::string status_;
    std::string id_text_;
    bool offered_ = false;
    bool busy_ = true;
    std::vector<app::device_entry> found_;
};

// Devect green and Cancel blue, both with white text; a disabled Devect
// keeps the system's colours (nothing).
std::optional<rgb> detect_button_colour(bool enabled);
rgb cancel_button_colour();

}  // namespace vnt
