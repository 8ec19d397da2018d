// Which operations the current chip offers: the Auto-page items with their
// job-block bytes, the Manual-page buttons and the Operate-menu entries.
// Computed on every device change and after the options dialog closes; the
// front ends apply the result to their controls.
#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "core/db_records.h"
#include "core/wusb.h"

namespace vnt::app {

// The Auto-page items in their order on the page.
enum class auto_item : std::size_t { erase, blank, program, verify, write_config, security_register };
inline constexpr std::size_t auto_item_count = 6;

struct item_state {
    bool shown = true;
    bool enabled = true;
    bool checked = false;

    friend bool operator==(const item_state&, const item_state&) = default;
};

struct control_state {
    bool shown = true;
    bool enabled = true;

    friend bool operator==(const control_state&, const control_state&) = default;
};

struct operation_availability {
    std::array<item_state, auto_item_count> items;  // the Auto-page check boxes, by auto_item
    // The Manual-page button and the Operate-menu entry of each item (the
    // write entries for the configuration and security registers).
    std::array<control_state, auto_item_count> actions;
    control_state read_config;     // Read Config button and entry
    control_state config_editor;   // Config toolbar button and Config Option entry
    control_state read_security;   // Read Security Register entry (its button stays hidden)
    bool read_id_enabled = false;  // Read ID entry

    const item_state& item(auto_item i) const { return items[static_cast<std::size_t>(i)]; }
    const control_state& action(auto_item i) const { return actions[static_cast<std::size_t>(i)]; }
};

// Where the ticks come from.
enum class item_source {
    device_defaults,  // a chip change: the device record's flags, blank check and write configuration off
    loaded_job,       // an opened project: the loaded job block, where the chip supports the item
};

// Sets the job block's item bytes (325..329 and 177) and the device
// record's configuration flag (98) for `dev`; nothing for chip types
// without rules (0 and MCU), whose controls stay as they are.
std::optional<operation_availability> proItemDisp_init(wusb_def& job, device_def& dev, item_source source);

}  // namespace vnt::app
