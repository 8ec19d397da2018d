/*
 * Applies the outcomes of the detection window's exchanges to its state: each outcome clears busy,
 * and only the opening sets whether Devect is offered. It also gives the fixed button colours.
 */
#include "app/models/detection_dialog.h"

#include "core/hex_text.h"

namespace vnt {

void detection_dialog::refused(const log_line& refusal)
{
    status_ = refusal.text;
    busy_ = false;
}

void detection_dialog::opened(const detect_opening& opening)
{
    status_ = opening.status;
    offered_ = opening.detect_enabled;
    busy_ = false;
}

// The list starts afresh; a failure's line replaces the status, and a
// detection that read an ID shows it.
void detection_dialog::detected(const app::chip_detection& found)
{
    // A detection with no status lines keeps the previous status; otherwise only its last line
    // shows.
    if (!found.status.empty())
        status_ = found.status.back();
    // A detection without an ID clears the ID line.
    id_text_ = found.id ? decToHex(*found.id) : std::string();
    found_ = found.devices;
    busy_ = false;
}

std::vector<std::string> detection_dialog::names() const
{
    std::vector<std::string> names;
    names.reserve(found_.size());
    for (const auto& entry : found_)
        names.push_back(app::record_name(entry.record));
    return names;
}

std::optional<app::device_entry> detection_dialog::entry(std::size_t row) const
{
    // Rows are refused while busy, since found_ may still hold an earlier detection's list.
    if (busy_ || row >= found_.size())
        return std::nullopt;
    return found_[row];
}

std::optional<rgb> detect_button_colour(bool enabled)
{
    return enabled ? std::optional<rgb>(rgb{0, 128, 0}) : std::nullopt;
}

rgb cancel_button_colour() { return {0, 0, 255}; }

}  // namespace vnt
