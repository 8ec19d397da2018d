// What the chip-feature windows share with the session: every change goes
// through it, and a refusal lands in the main window's log.
#pragma once

#include <functional>
#include <utility>

#include "app/session.h"
#include "ui/common/dialogs.h"
#include "ui/common/window_services.h"

namespace vnt::ui {

// Whether the session ran a change; its refusal goes to the log.
template <typename View>
bool done_or_logged(window_services& services, const app::session_outcome<View>& outcome)
{
    if (outcome.refusal)
        services.log(*outcome.refusal);
    return outcome.done();
}

// Runs `change` through the session; false, with the refusal logged, when
// a command holds the job block.
inline bool apply_change(window_services& services, const std::function<void()>& change)
{
    return done_or_logged(services, services.session.apply(change));
}

// The same for a change by hand to the image buffer; `edit` says whether it
// changed the buffer.
inline bool apply_image_edit(window_services& services, const std::function<bool()>& edit)
{
    return done_or_logged(services, services.session.edit_image(edit));
}

// Opens a window the way the main window does: refused with the session's
// line while a command holds the job block; otherwise the window runs
// modally and the Setting page shows what it changed.
template <typename Window, typename... Args>
void open_feature_window(window_services& services, Args&&... args)
{
    if (auto refused = services.session.refusal()) {
        services.log(*refused);
        return;
    }
    Window window(services, std::forward<Args>(args)...);
    services.asker.run_modal(window);
    services.refresh(window_part::setting_page);
}

}  // namespace vnt::ui
