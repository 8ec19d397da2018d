// The texts vnt561-cli prints about itself.
#pragma once

#include <string>
#include <string_view>

namespace vnt::cli {

inline constexpr std::string_view program_name = "vnt561-cli";

// The --help text: usage, options, commands, exit status, environment.
const std::string& help_text();

// The --version line.
std::string version_text();

// The hint printed after a command-line error.
std::string try_help_text();

}  // namespace vnt::cli
