// The link lock. Every command leaves its reply in inBuff64 and its incoming
// data in inBuff32k, shared by all commands, and two threads talk to the
// programmer: the worker and the window thread's short exchanges (status
// poll, job preparation, version and pin queries). So one exchange, from
// the header write to the caller's last read of inBuff64 or inBuff32k, runs
// under this lock:
//
//     {
//         link_guard guard = lock_link();
//         if (cusb.ReadVersions() == 0) {
//             use(inBuff64);
//         }
//     }
//
// Rules:
// - Take the lock before the command and keep it until the reply has been
//   used; a routine that chains commands may hold it across all of them.
// - Never hold it while waiting for the operator: release it (guard.unlock()
//   or leave the scope) before a dialog or a question, take it again after.
// - The lock is recursive, and every command and transfer routine also takes
//   it for its own span, so a command called without a guard still runs
//   whole; the guard is what keeps the reply intact until it is read.
#pragma once

#include <mutex>

namespace vnt {

using link_guard = std::unique_lock<std::recursive_mutex>;

[[nodiscard]] link_guard lock_link();

}  // namespace vnt
