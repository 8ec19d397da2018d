// Files installed with the program, found from the program's own folder so
// that the build tree and every install prefix work alike. Unlike the data
// folder the program works in (possibly a per-user copy), these are the
// files as installed: the software update's public key and the privileged
// udev rule installer.
#pragma once

#include <filesystem>
#include <string_view>

namespace vnt::ui {

// A file of the installed data tree (share/vnt561).
std::filesystem::path installed_data_file(std::string_view relative);
// The udev rule installer (libexec/vnt561/install-udev-rule).
std::filesystem::path installed_udev_rule_installer();

}  // namespace vnt::ui
