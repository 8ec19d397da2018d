// A change a window of this folder makes to the job block or the header:
// through the session, which refuses while a command holds them; the
// refusal goes to the log.
#pragma once

#include <functional>

namespace vnt::ui {

struct window_services;

// True when `change` ran.
bool apply_change(window_services& services, const std::function<void()>& change);

}  // namespace vnt::ui
