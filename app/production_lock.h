// The production lock of the window: an engineer locks a station for the
// line under a password; until it is unlocked with that password only the
// Auto page's runs work (main_window_controls.h says which control works
// when). The settings file keeps a salted hash of the password, never the
// password, so the lock survives a restart.
//
// The lock guards the window only. The command line and the settings file
// stay open to whoever uses the account: it keeps an operator from changing
// the job by mistake, it is no security boundary.
#pragma once

#include <string>
#include <string_view>

#include "core/log_line.h"

namespace vnt::app {

struct lock_outcome {
    bool done = false;
    log_line said;  // in the current language: what happened, or why nothing did
};

class production_lock {
public:
    // The state the settings file holds; unlocked when it cannot be read.
    production_lock();

    bool locked() const { return !stored_hash_.empty(); }

    // Locks under `password`, typed twice. Refused while unlocked stays:
    // an empty password, two that differ, a settings file that cannot be written.
    lock_outcome lock(std::string_view password, std::string_view again);
    // A wrong password, or a settings file that cannot be written, keeps the lock.
    lock_outcome unlock(std::string_view password);

private:
    std::string stored_hash_;  // empty: unlocked
};

}  // namespace vnt::app
