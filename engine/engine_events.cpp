#include "engine/engine_events.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace vnt {

namespace {

std::atomic<bool> hook_installed{false};
std::mutex hook_mutex;
// Shared so that a call under way keeps its hook alive while another
// thread replaces it.
std::shared_ptr<const engine_wake_hook> installed_hook;

}  // namespace

void set_engine_wake_hook(engine_wake_hook hook)
{
    auto next = hook ? std::make_shared<const engine_wake_hook>(std::move(hook)) : nullptr;
    std::lock_guard lock(hook_mutex);
    installed_hook = std::move(next);
    hook_installed = installed_hook != nullptr;
}

void wake_front_end(engine_event what)
{
    if (!hook_installed)
        return;
    std::shared_ptr<const engine_wake_hook> hook;
    {
        std::lock_guard lock(hook_mutex);
        hook = installed_hook;
    }
    if (hook)
        (*hook)(what);
}

}  // namespace vnt
