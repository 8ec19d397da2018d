// The operator's own choice of Auto-page items, as the check boxes make it.
#pragma once

#include <array>
#include <optional>

#include "app/availability.h"

namespace vnt::app {

using item_choice = std::array<bool, auto_item_count>;  // by auto_item

// Ticks exactly the chosen items: bytes 325..329 and 177, with the
// programming areas C (92) and B (93) that go with register writing and the
// security registers. An item the current chip does not offer is refused:
// it is returned and nothing changes.
std::optional<auto_item> choose_auto_items(wusb_def& job, const device_def& dev, const item_choice& chosen);

}  // namespace vnt::app
