// A save that breaks off, for tests that show the old file survives it: a
// child process whose files may not grow past a limit either gets a failed
// write, as on a full disk (SIGXFSZ ignored, as the programs do), or is
// killed in the middle of the write (SIGXFSZ's default action).
#pragma once

#include <signal.h>
#include <sys/resource.h>

#include <cstddef>
#include <functional>

#include "core/tests/child_process.h"

namespace vnt::testing {

enum class broken_save { disk_full, killed };

inline constexpr broken_save broken_saves[] = {broken_save::disk_full, broken_save::killed};

inline const char* name_of(broken_save how) { return how == broken_save::disk_full ? "disk full" : "killed"; }

// Runs `save` in a child limited to files of `limit` bytes; 0 when it
// returned true (saved), 1 when it returned false, -1 when it was killed.
inline int save_past_limit(broken_save how, std::size_t limit, const std::function<bool()>& save)
{
    return in_child([&] {
        const rlimit no_core{0, 0};
        ::setrlimit(RLIMIT_CORE, &no_core);
        ::signal(SIGXFSZ, how == broken_save::disk_full ? SIG_IGN : SIG_DFL);
        const rlimit file_size{limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &file_size);
        return save() ? 0 : 1;
    });
}

// What save_past_limit returns for a save that broke off as `how` makes it
// and said so.
inline int broken_status(broken_save how) { return how == broken_save::disk_full ? 1 : -1; }

}  // namespace vnt::testing
