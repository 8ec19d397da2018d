// A change signal a model owns: views subscribe once and are told, in the
// order they subscribed, on the thread that made the change.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace vnt::app {

template <typename... Args>
class change_signal {
public:
    using handler = std::function<void(Args...)>;

    // The handler must not outlive what it refers to; the views of a window
    // live as long as the window's models.
    void subscribe(handler h) { handlers_.push_back(std::move(h)); }

    void notify(const Args&... args) const
    {
        for (const auto& h : handlers_)
            h(args...);
    }

private:
    std::vector<handler> handlers_;
};

}  // namespace vnt::app
