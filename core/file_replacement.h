// Replacing a file safely: the new content is written to a temporary file
// in the same folder and takes the old file's place, by rename, only once it
// is complete and on disk. A failed or abandoned write leaves the old file
// as it was and removes the temporary one. The temporary file names the
// process writing it, so that one left by a process that died (a crash, a
// kill) can be told from a save still running in another process.
#pragma once

#include <cstdio>
#include <filesystem>

namespace vnt {

class file_replacement {
public:
    explicit file_replacement(std::filesystem::path target);
    ~file_replacement();
    file_replacement(const file_replacement&) = delete;
    file_replacement& operator=(const file_replacement&) = delete;

    // The temporary file to write; null when it could not be created.
    std::FILE* stream() const { return stream_; }
    // Flushes and syncs the temporary file and renames it to the target.
    // False, with the temporary file removed, when any step fails.
    bool commit();

private:
    void discard();

    std::filesystem::path target_;
    std::string temp_name_;
    std::FILE* stream_ = nullptr;
};

// Removes the temporary files that replacements of `target` left behind when
// their process ended before the rename; those of live processes stay.
void remove_stray_save_files(const std::filesystem::path& target);

}  // namespace vnt
