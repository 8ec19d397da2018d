// The "result" event that ends a run in JSON mode.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "cli/cli_options.h"
#include "cli/json_text.h"

namespace vnt::cli {

struct run_outcome {
    std::string command;
    int status = 0;      // the exit status; ok only when it is 0
    std::string reason;  // why it failed, "" when it did not
    std::optional<std::string> chip;
    std::optional<std::string> programmer;
    std::optional<std::string> image;  // the image file the command read or wrote
    double elapsed_s = 0;
};

json_object result_event(const run_outcome& outcome);

// The image file of a command that programs, verifies or saves one.
std::optional<std::string> image_file(const options& opts);

// "--json" among the options of a command line that did not parse.
bool json_requested(std::span<const std::string_view> args);

// The 64 lower-case hex digits of the file's SHA-256; nothing when it cannot be read.
std::optional<std::string> file_sha256(const std::string& path);

}  // namespace vnt::cli
