#include "app/session.h"

#include "app/image_origin.h"
#include "app/language_switch.h"
#include "core/globals.h"
#include "engine/command_issue.h"
#include "engine/engine_state.h"
#include "engine/id_save.h"
#include "engine/job_lock.h"
#include "engine/texts.h"
#include "engine/usb_send.h"
#include "engine/verify_extent.h"

namespace vnt::app {

session::session(const usb_send& engine) : engine_(engine) {}

std::optional<log_line> session::refusal_locked() const
{
    if (claimed_ || usb_send_func != cmd_none)
        return refusal_line(txt::refuse_pending);
    if (engine_.settling())
        return refusal_line(txt::refuse_busy);
    return std::nullopt;
}

std::optional<log_line> session::refusal() const
{
    job_guard job = lock_job_block();
    return refusal_locked();
}

// The job block is ours from here: no command is pending or being prepared
// (only this thread hands one over) and the monitor, which marks itself
// settling under the job lock, is not settling.
template <typename View>
session_outcome<View> session::guarded(const std::function<View()>& change)
{
    job_guard job = lock_job_block();
    if (auto refused = refusal_locked())
        return {std::move(refused), View{}};
    catch_up_language();
    session_outcome<View> outcome{std::nullopt, change()};
    catch_up_language();
    return outcome;
}

startup_view session::start_up() { return guarded<startup_view>(&app::start_up).view; }

session_outcome<device_view> session::choose_device(const device_entry& entry)
{
    return guarded<device_view>([&] { return app::choose_device(entry); });
}

session_outcome<device_view> session::keep_device() { return guarded<device_view>(&app::keep_device); }

session_outcome<project_view> session::open_project(const std::filesystem::path& path)
{
    return guarded<project_view>([&] { return open_project_file(path); });
}

session_outcome<image_view> session::load_image(const std::filesystem::path& path, int filter)
{
    return guarded<image_view>([&] {
        image_view view = load_image_file(path, filter);
        if (view.file.loaded)
            note_file_loaded(view.file.data_file, view.file.file_sum_text);
        return view;
    });
}

session_outcome<bool> session::apply(const std::function<void()>& change)
{
    return guarded<bool>([&] {
        change();
        return true;
    });
}

session_outcome<bool> session::edit_image(const std::function<bool()>& change)
{
    return guarded<bool>([&] {
        const bool changed = change();
        if (changed) {
            note_buffer_edited();
            set_verify_extent(std::nullopt);  // an edit is no longer the file as loaded
        }
        return changed;
    });
}

log_line session::switch_language(std::uint8_t language)
{
    job_guard job = lock_job_block();
    fhead.set_language(language);
    publish_job_language(language);
    pending_language_ = language;
    if (!refusal_locked())
        catch_up_language();
    return {log_colour::ok, std::string(pick(language_line))};
}

// Only while the job block is free: a switch made meanwhile reaches byte
// 178, and a byte changed by a project or a file reaches the copy.
void session::catch_up_language()
{
    if (pending_language_)
        wusb.set_language(*pending_language_);
    pending_language_.reset();
    sync_job_language();
}

bool session::save_chip_id(std::uint32_t id)
{
    job_guard job = lock_job_block();
    return save_read_id(id);
}

std::optional<log_line> session::claim_for_command()
{
    job_guard job = lock_job_block();
    if (auto refused = refusal_locked())
        return refused;
    catch_up_language();
    claimed_ = true;
    return std::nullopt;
}

void session::release_claim()
{
    job_guard job = lock_job_block();
    claimed_ = false;
    if (!refusal_locked())
        catch_up_language();
}

}  // namespace vnt::app
