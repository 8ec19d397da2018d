// The hidden file a save writes when the filesystem cannot hold a file
// without a name (no O_TMPFILE), and its removal after a crash. The name is
// short whatever the target's name ("." "vnt561-" <pid> "-" six letters or
// digits), so that every valid target name can be saved, and names the
// writing process, so that a file left by a process that ended can be told
// from a save still running in another process.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace vnt {

// Creates a new hidden file in the folder `folder` (a descriptor) with
// `mode`; its name in `name`. The descriptor, or -1 with errno set.
int create_hidden_save_file(int folder, mode_t mode, std::string& name);

// Links the open file `fd` (opened with O_TMPFILE) into `folder` under a
// new hidden name, set in `name`. False, with errno set, when it cannot.
bool link_hidden_save_file(int fd, int folder, std::string& name);

// The process that wrote a hidden save file, from its name; 0 for other names.
pid_t hidden_save_file_writer(std::string_view file_name);

// Removes from `folder` (a descriptor, or a path) the hidden save files
// whose process has ended.
void remove_stray_save_files(int folder);
void remove_stray_save_files(const std::filesystem::path& folder);

}  // namespace vnt
