/*
 * Runs a change through the engine host and reduces the outcome to a bool: done_or_logged hands
 * any refusal to the log callback, when one is set, and returns true only when there was no
 * refusal.
 */
#include "ui/common/window_services.h"

#include "app/engine_host.h"

namespace vnt::ui {

bool done_or_logged(window_services& services, const std::optional<log_line>& refusal)
{
    if (refusal && services.log)
        services.log(*refusal);
    return !refusal;
}

bool apply_change(window_services& services, const std::function<void(app::job_edit&)>& change)
{
    return done_or_logged(services, services.host.apply(change).refusal);
}

bool apply_image_edit(window_services& services, const std::function<bool(app::job_edit&)>& edit)
{
    return done_or_logged(services, services.host.edit_image(edit).refusal);
}

}  // namespace vnt::ui
