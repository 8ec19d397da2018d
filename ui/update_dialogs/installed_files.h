// Files installed with the program, found from the program's own folder so
// that the build tree and every install prefix work alike. Unlike the data
// folder the program works in (possibly a per-user copy), these are the
// files as installed: the software update's public key and the programs run
// as root (the udev rule installer and the update helper).
#pragma once

#include <filesystem>
#include <string_view>

namespace vnt::ui {

// A file of the installed data tree (share/vnt561).
std::filesystem::path installed_data_file(std::string_view relative);
// A program of the package's private folder (libexec/vnt561).
std::filesystem::path installed_private_program(std::string_view name);

}  // namespace vnt::ui
