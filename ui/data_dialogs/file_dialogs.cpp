#include "ui/data_dialogs/file_dialogs.h"

#include "app/data_file_fields.h"
#include "app/file_dialog_rules.h"
#include "app/session.h"
#include "files/image_commands.h"
#include "files/project_file.h"
#include "ui/common/window_services.h"
#include "ui/data_dialogs/file_choice.h"

namespace vnt::ui {
namespace {

void log_all(window_services& services, const log_lines& lines)
{
    for (const auto& line : lines)
        services.log(line);
}

// Runs a change through the session; a refusal goes to the log.
bool applied(window_services& services, const std::function<void()>& change)
{
    const auto outcome = services.session.apply(change);
    if (!outcome.done())
        services.log(*outcome.refusal);
    return outcome.done();
}

}  // namespace

void open_load_file(window_services& services)
{
    const auto file = ask_for_file(services, services.parent, app::image_file_dialog(false), app::file_kind::image);
    if (!file)
        return;
    const auto outcome =
        services.session.load_image(file->path, app::image_filter_of(static_cast<std::size_t>(file->filter_index)));
    if (!outcome.done()) {
        services.log(*outcome.refusal);
        return;
    }
    const app::image_view& view = outcome.view;
    log_all(services, view.file.log);
    if (!view.file.loaded)
        return;  // refused: the buffer and the fields still show what was there
    app::show_data_file({view.file.data_file, view.file.file_sum_text});
    services.refresh(window_part::data_fields);
    services.refresh(window_part::buffer_sum);
    if (view.security_switched_off)
        services.refresh(window_part::availability);
}

void open_save_file(window_services& services)
{
    const auto file = ask_for_file(services, services.parent, app::image_file_dialog(true), app::file_kind::image);
    if (!file)
        return;
    image_save_result saved;
    if (applied(services, [&] {
            saved = SavefileBinHex(file->path, app::image_filter_of(static_cast<std::size_t>(file->filter_index)));
        }))
        log_all(services, saved.log);
}

std::optional<app::device_view> open_project(window_services& services)
{
    const auto file = ask_for_file(services, services.parent, app::project_file_dialog(false), app::file_kind::project);
    if (!file)
        return std::nullopt;
    auto outcome = services.session.open_project(file->path);
    if (!outcome.done()) {
        services.log(*outcome.refusal);
        return std::nullopt;
    }
    app::project_view& view = outcome.view;
    if (!view.loaded) {
        // Refused: the job, the chip and the fields stay as they were.
        log_all(services, view.device.log);
        return std::nullopt;
    }
    app::show_data_file({view.data_file, view.file_sum_text});
    return std::move(view.device);
}

void save_project(window_services& services)
{
    const auto file = ask_for_file(services, services.parent, app::project_file_dialog(true), app::file_kind::project);
    if (!file)
        return;
    log_lines written;
    if (applied(services, [&] { written = vnt::save_project(app::project_save_name(file->path)); }))
        log_all(services, written);
}

}  // namespace vnt::ui
