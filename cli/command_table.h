// The commands vnt561-cli knows, with the arguments each takes and the line
// that describes it in the help.
#pragma once

#include <span>
#include <string_view>

namespace vnt::cli {

struct command_syntax {
    std::string_view name;
    std::string_view arguments;  // as the help shows them: "FILE", "[TEXT]"
    unsigned least = 0;
    unsigned most = 0;
    std::string_view summary;
};

std::span<const command_syntax> command_table();

// The command named `name`, or nullptr.
const command_syntax* find_command(std::string_view name);

}  // namespace vnt::cli
