/*
 * Mirrors the window model's operation availability onto the main window controls whenever the
 * model announces an availability change. Each auto item sets its check box's visibility, enabled
 * state and tick, then the shown and enabled state of its action button and menu entry together,
 * and the read-config, config-editor and read-security pairs follow the same rule.
 */
#include "ui/main_window/availability_view.h"

#include <QAbstractButton>

#include "app/models/window_model.h"
#include "ui/main_window/window_controls.h"

namespace vnt::ui {
namespace {

// Shown only through their menu entries.
bool stays_hidden(main_control button_key)
{
    // These two buttons never follow state.shown; only their enabled state is applied.
    return button_key == main_control::manual_write_security || button_key == main_control::manual_read_security;
}

void apply(window_controls& controls, const app::operation_availability& availability)
{
    const auto apply_control = [&controls](main_control button_key, main_control entry_key,
                                           const app::control_state& state) {
        // A missing button is skipped for visibility, while both keys still get the enabled state.
        if (QAbstractButton* shown = controls.button(button_key); shown && !stays_hidden(button_key))
            shown->setVisible(state.shown);
        controls.set_enabled(button_key, state.enabled);
        controls.set_enabled(entry_key, state.enabled);
    };
    for (std::size_t i = 0; i < app::auto_item_count; ++i) {
        const auto& item_keys = controls_of_item[i];
        const app::item_state& item = availability.items[i];
        QAbstractButton* box = controls.button(item_keys.check_box);
        box->setVisible(item.shown);
        controls.set_enabled(item_keys.check_box, item.enabled);
        box->setChecked(item.checked);
        apply_control(item_keys.button, item_keys.entry, availability.actions[i]);
    }
    apply_control(main_control::manual_read_config, main_control::operate_read_config, availability.read_config);
    apply_control(main_control::tool_config, main_control::device_config, availability.config_editor);
    apply_control(main_control::manual_read_security, main_control::operate_read_security, availability.read_security);
    // Read ID has only a menu entry, so just its enabled state is set.
    controls.set_enabled(main_control::operate_read_id, availability.read_id_enabled);
}

}  // namespace

void show_availability(app::window_model& model, window_controls& controls)
{
    // The lambda holds model and controls by reference, so both must outlive every later
    // notification.
    model.subscribe([&model, &controls](app::window_change what) {
        if (what == app::window_change::availability)
            apply(controls, model.availability());
    });
}

}  // namespace vnt::ui
