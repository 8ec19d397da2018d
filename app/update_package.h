// Checks on a downloaded software-update package before anything installs
// it: a Debian package, carrying a detached Ed25519 signature made with our
// signing key, and the installer hand-off as an argument list.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vnt {

inline constexpr char signature_suffix[] = ".sig";
// Where the public half of the signing key lies in the installed data tree.
inline constexpr char update_key_relative[] = "update/vnt561-update-key.pem";

// Why the package must not be installed; empty when its signature (the 64
// raw bytes of an Ed25519 signature over the whole file) verifies with the
// PEM public key and the file is a Debian package.
std::string package_problem(const std::filesystem::path& package, const std::filesystem::path& signature,
                            const std::filesystem::path& public_key);

// The one privileged call installing `package_file`, run in the folder it
// lies in (apt-get takes a local package only as a path, hence "./").
std::vector<std::string> package_install_arguments(const std::filesystem::path& package_file);

// The command an administrator can run by hand, quoted for a shell.
std::string manual_install_command(const std::filesystem::path& package);

}  // namespace vnt
