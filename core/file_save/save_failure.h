// Why a file could not be replaced: the file as named and the reason, kept
// apart so that each program words the message in its own language.
#pragma once

#include <filesystem>
#include <string>

namespace vnt {

// The kind of an existing target that is not a regular file; such a target
// is refused and left as it is.
enum class refused_target { none, directory, device, fifo, socket, other };

struct save_failure {
    std::filesystem::path path;  // the file to replace, as the caller named it
    int error = 0;               // the errno value of the step that failed; 0 for a refused target
    refused_target refused = refused_target::none;

    friend bool operator==(const save_failure&, const save_failure&) = default;
};

// The system's description of the error ("No space left on device"), or
// why the target was refused, in English or Chinese.
std::string save_failure_reason(const save_failure& failure, bool chinese);

}  // namespace vnt
