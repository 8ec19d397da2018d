// Which programmer the window uses, for its status bar and its Use
// Programmer menu. The window takes the chosen programmer, else the first one
// no other program has claimed, so that a second window works beside the
// first; once connected it keeps to that one, so a replug or a restart finds
// it again. Moving to another closes the link: the connection monitor then
// connects to the new one with its usual checks.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/log_line.h"

namespace vnt::app {

class engine_host;

class programmer_choice {
public:
    explicit programmer_choice(engine_host& host) : host_(host) {}

    // From now on a connection without a choice takes the first free programmer.
    void take_first_free();
    // The programmer the window connected to, as the identity query found
    // it; the choice stays with it from now on.
    void connected_to(const std::string& id);
    void disconnected() { current_.clear(); }
    // Its ID; "" while none is connected.
    const std::string& current() const { return current_; }

    // The attached programmers' IDs, looked for on the helper; `found` runs
    // on the front end's thread once attached() holds them. The refusal when
    // the host cannot run it now (a command runs).
    std::optional<log_line> look_for_programmers(std::function<void()> found);
    const std::vector<std::string>& attached() const { return attached_; }
    // What the menu lists: the attached ones, and the one in use even before
    // the first look.
    std::vector<std::string> listed() const;
    // Moves the window to the programmer with that ID; refused while a command runs.
    std::optional<log_line> move_to(const std::string& id);

private:
    engine_host& host_;
    std::string current_;
    std::vector<std::string> attached_;
};

}  // namespace vnt::app
