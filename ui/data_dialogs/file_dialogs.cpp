/*
 * Runs the window's image and project file commands, each starting with ask_for_file and returning
 * at once when the operator cancels. Loading an image and opening a project go through the host's
 * change session: a refusal is logged on its own, otherwise the result's log lines are shown. Both
 * saves run their writer inside apply_change and show its lines only when apply_change returns
 * true. A load that took tells the window model which parts to refresh.
 */
#include "ui/data_dialogs/file_dialogs.h"

#include "app/engine_host.h"
#include "app/file_dialog_rules.h"
#include "app/models/window_model.h"
#include "files/image_commands.h"
#include "files/project_file.h"
#include "ui/common/window_services.h"
#include "ui/data_dialogs/file_choice.h"

namespace vnt::ui {
namespace {

// Passes each line to the window log in order; an empty list logs nothing.
void log_all(window_services& services, const log_lines& lines)
{
    for (const auto& line : lines)
        services.log(line);
}

}  // namespace

void open_load_file(window_services& services)
{
    const auto file = ask_for_file(services, services.parent, app::image_file_dialog(false), app::file_kind::image);
    if (!file)
        return;
    const auto outcome = services.host.changes().load_image(
        file->path, app::image_filter_of(static_cast<std::size_t>(file->filter_index)));
    // Not done means the session refused the command (for example while another command holds it);
    // only its reason is logged and nothing is refreshed.
    if (!outcome.done()) {
        services.log(*outcome.refusal);
        return;
    }
    const app::image_view& view = outcome.view;
    log_all(services, view.file.log);
    if (!view.file.loaded)
        return;  // refused: the buffer and the fields still show what was there
    // Both refreshes follow only a load that took, so a failed or refused load leaves the window's
    // fields untouched.
    services.model.changed(app::window_change::data_fields);
    services.model.changed(app::window_change::buffer_sum);
    // The Auto item and the area box show that the registers are left out.
    if (view.security_switched_off)
        services.model.changed(app::window_change::job_items);
}

void open_save_file(window_services& services)
{
    const auto file = ask_for_file(services, services.parent, app::image_file_dialog(true), app::file_kind::image);
    if (!file)
        return;
    image_save_result saved;
    // The lambda fills `saved`; its lines are logged only when apply_change reports that the
    // change ran.
    if (apply_change(services, [&](app::job_edit&) {
            saved = SavefileBinHex(file->path, app::image_filter_of(static_cast<std::size_t>(file->filter_index)));
        }))
        log_all(services, saved.log);
}

std::optional<app::device_view> open_project(window_services& services)
{
    const auto file = ask_for_file(services, services.parent, app::project_file_dialog(false), app::file_kind::project);
    if (!file)
        return std::nullopt;
    auto outcome = services.host.changes().open_project(file->path);
    if (!outcome.done()) {
        services.log(*outcome.refusal);
        return std::nullopt;
    }
    app::project_view& view = outcome.view;
    // The device log is shown only on failure; on success its lines go back to the caller with the
    // device.
    if (!view.loaded) {
        // Refused: the job, the chip and the fields stay as they were.
        log_all(services, view.device.log);
        return std::nullopt;
    }
    // `outcome` is a local, so its device is moved out rather than copied.
    return std::move(view.device);
}

void save_project(window_services& services)
{
    const auto file = ask_for_file(services, services.parent, app::project_file_dialog(true), app::file_kind::project);
    if (!file)
        return;
    log_lines written;
    // The name written is derived from the chosen path by project_save_name, so a name without the
    // extension gets one.
    if (apply_change(services,
                     [&](app::job_edit&) { written = vnt::save_project(app::project_save_name(file->path)); }))
        log_all(services, written);
}

}  // namespace vnt::ui
