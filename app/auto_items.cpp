/*
 * Applies the operator's Auto-page choice to the job block, but only after checking it against
 * what the current chip offers.
 */
#include "app/auto_items.h"

#include "features/programming_area.h"

namespace vnt::app {

std::optional<auto_item> choose_auto_items(wusb_def& job, const device_def& dev, const item_choice& chosen)
{
    // What the chip offers, worked out on copies so the job keeps its ticks.
    wusb_def probe_job = job;
    device_def probe_dev = dev;
    // The copies keep job and dev untouched when the choice is refused.
    const auto offered = proItemDisp_init(probe_job, probe_dev, item_source::device_defaults);
    // The first chosen item that the chip does not offer, or offers disabled, is refused.
    for (std::size_t i = 0; i < auto_item_count; ++i)
        if (chosen[i] && (!offered || !offered->actions[i].enabled))
            return static_cast<auto_item>(i);

    // The security register is not among these steps; it goes through security_area_click.
    for (std::size_t step = step_erase; step <= step_write_config; ++step)
        job.auto_steps()[step] = chosen[step] ? 1 : 0;
    status_area_click(job, chosen[step_write_config]);
    security_area_click(job, chosen[static_cast<std::size_t>(auto_item::security_register)]);
    return std::nullopt;
}

}  // namespace vnt::app
