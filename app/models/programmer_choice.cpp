/*
 * Keeps the list of programmer ids the window shows and moves the link to a chosen programmer
 * through the engine host. In look_for_programmers, the function handed to exchange collects the
 * attached ids. It returns a second function that stores them and calls found. move_to refuses
 * while a command is pending; otherwise it chooses the new id and closes the link under the link
 * lock.
 */
#include "app/models/programmer_choice.h"

#include <algorithm>
#include <utility>

#include "app/engine_host.h"
#include "engine/command_issue.h"
#include "engine/texts.h"
#include "link/cusb.h"
#include "link/link_lock.h"
#include "link/programmer_ports.h"

namespace vnt::app {

void programmer_choice::take_first_free() { take_first_free_programmer(true); }

void programmer_choice::connected_to(const std::string& id)
{
    current_ = id;
    // The first connection becomes the chosen programmer only when none has been chosen yet.
    if (!id.empty() && chosen_programmer().empty())
        choose_programmer(id);
}

std::vector<std::string> programmer_choice::listed() const
{
    std::vector<std::string> ids = attached_;
    // The connected id is put first when the attached scan lacks it, so the current programmer
    // always appears in the list.
    if (!current_.empty() && std::ranges::find(ids, current_) == ids.end())
        ids.insert(ids.begin(), current_);
    return ids;
}

std::optional<log_line> programmer_choice::look_for_programmers(std::function<void()> found)
{
    return host_.exchange(
        [this, found = std::move(found)]() -> exchange_result {
            auto ids = attached_programmer_ids();
            return [this, found, ids = std::move(ids)]() mutable {
                attached_ = std::move(ids);
                found();
            };
        },
        false);
}

std::optional<log_line> programmer_choice::move_to(const std::string& id)
{
    // Closing the link under a running command would cut it off.
    if (host_.command_pending())
        return refusal_line(txt::refuse_pending);
    return host_.exchange(
        [id]() -> exchange_result {
            // The lock is held from choosing the id until the link is closed.
            const link_guard guard = lock_link();
            choose_programmer(id);
            // The monitor finds the link gone at its next look and connects anew.
            cusb.Close();
            return [] {};
        },
        false);
}

}  // namespace vnt::app
