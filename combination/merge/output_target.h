#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vnt::combination {

enum class output_format { binary, hex };

struct output_target {
    std::string path;
    output_format format;
};

// The output format follows the chosen name alone: ".hex" (any case) writes
// Intel HEX, anything else is binary with ".bin" added unless already there.
// An empty name (after trimming) means no output.
std::optional<output_target> output_target_for(std::string_view chosen_name);

}  // namespace vnt::combination
