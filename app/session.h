// The one way a front end changes what the worker reads: the job block
// `wusb`, the image buffer `UserBuff`, the selection records and the
// settings in the database header. A change is refused, with the window's
// own red line and nothing touched, while a command is pending or running
// (or being prepared) and while the connection monitor settles a new
// connection (its firmware check and any update send the job block).
//
// Two things are never refused: the language switch (the worker reads the
// language through its own copy, and the job block's byte follows as soon
// as the block is free) and the answers to a question the waiting worker
// asked (the ID dialog's Save).
//
// All calls come from the front end's thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

#include "app/device_change.h"
#include "app/image_load.h"
#include "core/log_line.h"

namespace vnt {
class usb_send;
}

namespace vnt::app {

template <typename View>
struct session_outcome {
    std::optional<log_line> refusal;  // set: nothing changed
    View view{};

    bool done() const { return !refusal; }
};

class session {
public:
    // `engine` tells whether its monitor is settling a connection.
    explicit session(const usb_send& engine);

    // The red line a change would be refused with now, or nothing.
    std::optional<log_line> refusal() const;

    // The start-up routine; the worker does not run yet.
    startup_view start_up();
    session_outcome<device_view> choose_device(const device_entry& entry);
    session_outcome<device_view> keep_device();
    session_outcome<project_view> open_project(const std::filesystem::path& path);
    // A file that loads becomes the buffer's origin (image_origin.h).
    session_outcome<image_view> load_image(const std::filesystem::path& path, int filter);
    // Any other change to the job block or the header (an options dialog's
    // OK, the Setting page): runs `change` when the session may, and says
    // whether it ran.
    session_outcome<bool> apply(const std::function<void()>& change);
    // A change by hand to the image buffer (the buffer editor, its fill, the
    // serial number's start value, the UID value): runs `change` when the
    // session may; when it says it changed the buffer, the buffer counts as
    // edited. The view says whether it did.
    session_outcome<bool> edit_image(const std::function<bool()>& change);

    // The language switch (0 English, 1 Chinese): header byte 68 and the
    // copy messages are picked by change at once, `wusb` byte 178 as soon as
    // no command holds the job block. Returns the line the log shows.
    log_line switch_language(std::uint8_t language);

    // The ID dialog's Save, while the worker waits for its answer.
    bool save_chip_id(std::uint32_t id);

    // A command's preparation claims the job block until its code is handed
    // over (or the preparation gives up); changes are refused meanwhile.
    // False, with the refusal, when the session is not free.
    std::optional<log_line> claim_for_command();
    void release_claim();

private:
    template <typename View>
    session_outcome<View> guarded(const std::function<View()>& change);
    std::optional<log_line> refusal_locked() const;
    void catch_up_language();

    const usb_send& engine_;
    bool claimed_ = false;
    std::optional<std::uint8_t> pending_language_;
};

}  // namespace vnt::app
