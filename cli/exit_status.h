// Exit status of vnt561-cli.
#pragma once

namespace vnt::cli {

inline constexpr int exit_ok = 0;
inline constexpr int exit_failed = 1;  // the operation or a file failed, no programmer, no such device
inline constexpr int exit_usage = 2;   // the command line is wrong

}  // namespace vnt::cli
