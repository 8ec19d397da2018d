// vnt561-update-helper PACKAGE SIGNATURE: installs a software update the
// window downloaded, run as root through pkexec. Everything it trusts (the
// public key, its work folder, the package tools) is found from where the
// helper itself is installed, never from its arguments or environment.
#include <filesystem>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>

#include "update_helper/install_update.h"
#include "update_helper/package_check.h"

namespace {

namespace fs = std::filesystem;

// The key lies below the helper's own install prefix. The work folder and
// apt-get were fixed when the helper was built: absolute paths for the
// installed helper, paths below its prefix for the tests' build.
std::optional<vnt::helper_setup> setup_of_this_helper(std::string& problem)
{
    std::error_code error;
    const fs::path own_file = fs::read_symlink("/proc/self/exe", error);
    if (error) {
        problem = "cannot find the helper's own file: " + error.message();
        return std::nullopt;
    }
    const fs::path own_folder = own_file.parent_path();
    const fs::path libexec = VNT_LIBEXEC_RELATIVE;
    fs::path prefix = own_folder;
    for (auto depth = std::distance(libexec.begin(), libexec.end()); depth > 0; --depth) {
        prefix = prefix.parent_path();
    }
    if (prefix / libexec != own_folder) {
        problem = "the helper is not installed in a folder " VNT_LIBEXEC_RELATIVE;
        return std::nullopt;
    }
    return vnt::helper_setup{prefix / VNT_DATA_RELATIVE / vnt::update_key_relative,
                             prefix / VNT_UPDATE_WORK_BASE,
                             prefix / VNT_UPDATE_APT_GET,
                             "/usr/bin/dpkg-deb",
                             "/usr/bin/dpkg",
                             VNT_PACKAGE_NAME,
                             VNT_PACKAGE_VERSION};
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: vnt561-update-helper PACKAGE SIGNATURE (absolute paths)\n";
        return static_cast<int>(vnt::helper_exit::refused);
    }
    std::string problem;
    const auto setup = setup_of_this_helper(problem);
    if (!setup) {
        std::cerr << "Nothing installed: " << problem << '\n';
        return static_cast<int>(vnt::helper_exit::refused);
    }
    return static_cast<int>(vnt::install_update(*setup, argv[1], argv[2], std::cout, std::cerr));
}
