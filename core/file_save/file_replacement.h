// Replacing a file so that it is never lost. The new content is written in
// the folder that holds the file (after following symbolic links: a link
// stays a link and the file it names gets the content), as a file without a
// name where the filesystem has O_TMPFILE, else under a short hidden name
// (hidden_save_file.h). Once complete it is synced and renamed over the old
// file, so that a full disk, a file-size limit or a kill at any moment
// leaves the old file as it was. The new file keeps the old one's permission
// bits, and its owner and group where the process may set them. A target
// with other hard links becomes a file of its own: the other links keep the
// old content. A target that exists and is not a regular file (a folder, a
// device, a FIFO, a socket) is refused and left untouched.
//
// This library depends on nothing else of the project: the Combination tool
// saves through it too.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/file_save/save_failure.h"

namespace vnt {

class file_replacement {
public:
    // Opens the new content's file beside `target`, first removing the hidden
    // files of saves in that folder whose process has ended. A failure here
    // is kept for commit().
    explicit file_replacement(std::filesystem::path target);
    // Without a successful commit() the old file stays and the new content goes.
    ~file_replacement();
    file_replacement(const file_replacement&) = delete;
    file_replacement& operator=(const file_replacement&) = delete;

    // Appends to the new content; false once any step has failed.
    bool write(std::span<const std::uint8_t> bytes);
    bool write(std::string_view text);
    // Gives the replacement up with `error` as its reason (ECANCELED for a stop).
    void abandon(int error);
    bool good() const { return !failure_; }

    // Syncs the new content and puts it in place of the target. Nothing when
    // the target now holds it; otherwise why not, the old file being as it was.
    std::optional<save_failure> commit();

private:
    void open_new_content();
    void fail(int error, refused_target refused = refused_target::none);
    void discard();

    std::filesystem::path target_;
    std::string name_;       // the file's name in its folder, links followed
    int folder_ = -1;        // O_PATH descriptor of that folder
    int fd_ = -1;            // the new content
    std::string temp_name_;  // the new content's hidden name; empty while it has none
    std::optional<save_failure> failure_;
};

// Replaces `target` with `content` through a file_replacement.
std::optional<save_failure> replace_file(const std::filesystem::path& target, std::span<const std::uint8_t> content);

}  // namespace vnt
