// Why a file the operator named cannot be used, found before any work
// starts, so that the message can say more than "fail".
#pragma once

#include <filesystem>

namespace vnt {

enum class file_problem {
    none,
    missing,        // no such file
    no_folder,      // the folder it should go in does not exist
    directory,      // a folder, not a file
    not_regular,    // a device, FIFO or socket: never replaced by a save
    no_permission,  // the file or its folder may not be read or written
    empty,          // a file of no bytes
};

// A file to load: it exists, is readable, is not a folder and holds bytes.
file_problem image_source_problem(const std::filesystem::path& path);

// A file to save into: a regular file or none yet, in an existing folder
// that may be written (the file itself is replaced, never written in place;
// for a symbolic link, the file it names and that file's folder).
file_problem save_target_problem(const std::filesystem::path& path);

}  // namespace vnt
