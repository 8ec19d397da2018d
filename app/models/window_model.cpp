/*
 * Turns a report of what changed into notifications for subscribers, computing the offered items
 * through the engine host first for an item set or an opened project; show_device and
 * connection_seen store their value and notify at once.
 */
#include "app/models/window_model.h"

#include "app/engine_host.h"
#include "app/models/captions.h"

namespace vnt::app {

void window_model::changed(window_change what)
{
    const bool new_items = what == window_change::availability || what == window_change::whole_window;
    const auto source = what == window_change::availability ? item_source::device_defaults : item_source::loaded_job;
    // changed(availability) notifies only when items were computed, so while they cannot be
    // computed subscribers hear nothing; changed(whole_window) notifies availability, if computed,
    // then whole_window.
    if (new_items && compute_items(source))
        changes_.notify(window_change::availability);
    if (what != window_change::availability)
        changes_.notify(what);
}

bool window_model::compute_items(item_source source)
{
    std::optional<operation_availability> computed;
    // computed stays empty when the lambda does not run or proItemDisp_init gives nothing, and
    // then the shown items stay and false is returned.
    host_.apply([&](job_edit& j) { computed = proItemDisp_init(j.job, j.device, source); });
    if (computed)
        availability_ = *computed;
    return computed.has_value();
}

void window_model::show_device(const device_view& view)
{
    device_ = view;
    changes_.notify(window_change::device);
    // Only an applied change that carries items replaces them; otherwise the previous set stays.
    if (view.applied && view.availability) {
        availability_ = *view.availability;
        changes_.notify(window_change::availability);
    }
}

void window_model::connection_seen(bool connected)
{
    connected_ = connected;
    changes_.notify(window_change::connection);
}

bool window_model::chinese_captions() const { return main_captions_chinese(host_.job().header.language()); }

}  // namespace vnt::app
