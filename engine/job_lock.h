// The job block, the image buffer and the selection records are changed by
// the front end (through app::session) and, at a new connection, by the
// connection monitor (the offline control bytes) before its firmware check.
// Both make their changes under this lock, and the monitor marks itself
// settling before it lets go, so a front end that finds the monitor not
// settling under the lock knows the job block stays its own until it
// releases the lock. Never take the link lock while holding this one.
#pragma once

#include <mutex>

namespace vnt {

using job_guard = std::unique_lock<std::mutex>;

[[nodiscard]] job_guard lock_job_block();

}  // namespace vnt
