// What the privileged update helper does, run as root through pkexec with a
// downloaded package and its signature: it copies both into a fresh folder
// only root can write, checks the Ed25519 signature of that copy with the
// installed key and that the copy is our package in a version newer than the
// installed one, and only then installs the copy with apt-get. Otherwise it
// says why and installs nothing.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>

namespace vnt {

// Fixed where the helper was built and installed: nothing its caller passes
// or sets in the environment changes any of it.
struct helper_setup {
    std::filesystem::path public_key;
    // Where the helper makes its own folder.
    std::filesystem::path work_base;
    std::filesystem::path apt_get;
    std::filesystem::path dpkg_deb;
    std::filesystem::path dpkg;
    std::string package_name;
    // The version the helper was installed with: that of the installed package.
    std::string installed_version;
};

enum class helper_exit : int {
    installed = 0,
    refused = 1,         // a check failed or the call was wrong: nothing installed
    install_failed = 2,  // apt-get ran and failed
};

// `package` and `signature` must be absolute paths: under pkexec the helper
// runs in root's home folder. Progress goes to `out`, reasons to `errors`.
helper_exit install_update(const helper_setup& setup, const std::filesystem::path& package,
                           const std::filesystem::path& signature, std::ostream& out, std::ostream& errors);

}  // namespace vnt
