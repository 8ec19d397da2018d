/*
 * Holds the stop request in one lock-free atomic, so a signal handler can set it while other
 * threads read or clear it.
 */
#include "core/stop_request.h"

#include <atomic>

namespace vnt {
namespace {

std::atomic<int> requested{0};
static_assert(std::atomic<int>::is_always_lock_free, "set from a signal handler");

}  // namespace

int request_stop(int signal) noexcept { return requested.exchange(signal); }

int stop_requested() noexcept { return requested.load(); }

void clear_stop_request() noexcept { requested.store(0); }

}  // namespace vnt
