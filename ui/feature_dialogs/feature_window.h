// How the chip-feature windows open: refused while a command holds the job
// block, the refusal in the main window's log.
#pragma once

#include <functional>
#include <utility>

#include "app/engine_host.h"
#include "app/models/window_model.h"
#include "ui/common/dialogs.h"
#include "ui/common/window_services.h"

namespace vnt::ui {

// Opens a window the way the main window does: refused with the session's
// line while a command holds the job block; otherwise the window runs
// modally and the Setting page shows what it changed.
template <typename Window, typename... Args>
void open_feature_window(window_services& services, Args&&... args)
{
    if (auto refused = services.host.changes().refusal()) {
        services.log(*refused);
        return;
    }
    Window window(services, std::forward<Args>(args)...);
    services.asker.run_modal(window);
    services.model.changed(app::window_change::setting_page);
}

}  // namespace vnt::ui
