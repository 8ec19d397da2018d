// The installation of a software-update package the window downloaded and
// checked: one pkexec call of our privileged update helper, which checks its
// own copy again and installs only that. The package checks themselves are
// the helper's (update_helper/package_check.h).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "update_helper/package_check.h"

namespace vnt {

// The helper program's name in the package's libexec folder.
inline constexpr char update_helper_name[] = "vnt561-update-helper";

// The one privileged call, as an argument list (never a shell string): the
// helper resolved to its real file, the package and its signature by
// absolute paths, since pkexec runs the helper in root's home folder.
std::vector<std::string> update_helper_arguments(const std::filesystem::path& resolved_helper,
                                                 const std::filesystem::path& package,
                                                 const std::filesystem::path& signature);

// The same call for an administrator to run by hand, quoted for a shell.
std::string manual_install_command(const std::filesystem::path& resolved_helper, const std::filesystem::path& package,
                                   const std::filesystem::path& signature);

}  // namespace vnt
