/*
 * Runs `change` through the session, logs any refusal when a log is set, and tells whether the
 * change ran.
 */
#include "ui/option_dialogs/session_change.h"

#include "app/session.h"
#include "ui/common/window_services.h"

namespace vnt::ui {

bool apply_change(window_services& services, const std::function<void()>& change)
{
    const auto outcome = services.session.apply(change);
    if (outcome.refusal && services.log)
        services.log(*outcome.refusal);
    return outcome.done();
}

}  // namespace vnt::ui
