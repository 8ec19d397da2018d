// Bringing a user's copy of the installed data tree up to date after the
// package was upgraded, so that new chips, firmware and Config files reach
// everyone who ran an older version. When the stamp of the installation
// differs from the copy's, every installed file the copy still holds as it
// was installed is replaced, and the device database is rebuilt from the
// installed one with the user's options, language, chip and saved chip IDs
// (upgrade_device_file). Files the user added or changed are kept: the
// settings file, the production log, firmware put there by hand or read
// from a programmer.
//
// The refresh runs under the database lock and replaces file by file, each
// one by rename: the other files, then the database, then the stamp, which
// marks the refresh done. One cut short leaves whole files and the old stamp,
// and the next start finishes it. The folder is not rebuilt elsewhere and
// swapped in: running processes keep writing the settings file, the
// production log and the database in it, and what they wrote between the
// copy and the swap would be lost (a symlinked folder would become a plain one).
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "core/file_save/save_failure.h"
#include "core/log_line.h"

namespace vnt {

struct data_refresh {
    enum class fault {
        none,
        damaged,     // a file of the installation does not match its stamp or cannot be used
        unwritable,  // a file of the copy cannot be written
    };

    std::string version;  // of the installation
    fault failure = fault::none;
    save_failure failed;   // the file the refresh stopped at; for an unwritable one, why
    bool chinese = false;  // the language of the user's settings
    std::size_t files_replaced = 0;
    std::size_t files_kept = 0;  // installed names the copy holds changed
    bool chip_kept = false;
    std::string chip;  // selected in the rebuilt database
    std::size_t ids_carried = 0;
};

// Refreshes `copy` from `installed` when the first lines of their stamps
// differ. Nothing when they are equal or the installation has no stamp.
std::optional<data_refresh> refresh_data_copy(const std::filesystem::path& installed,
                                              const std::filesystem::path& copy);

// What the refresh did, in one line in the language of the user's settings.
log_line refresh_log_line(const data_refresh& refresh);

}  // namespace vnt
