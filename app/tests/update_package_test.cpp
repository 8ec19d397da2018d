/*
 * Checks the install call in both of its forms. Absolute paths pass through unchanged after
 * pkexec, and a relative path is made absolute against the current folder. The hand-run form swaps
 * pkexec for sudo and quotes each argument for a shell.
 */
#include "app/update_package.h"

#include <gtest/gtest.h>

namespace vnt {
namespace {

TEST(UpdatePackage, TheHelperGetsAbsolutePathsAndTheManualCommandIsQuoted)
{
    EXPECT_EQ(
        update_helper_arguments("/usr/libexec/vnt561/vnt561-update-helper", "/home/op/update-download/VANTO32.deb",
                                "/home/op/update-download/VANTO32.deb.sig"),
        (std::vector<std::string>{"pkexec", "/usr/libexec/vnt561/vnt561-update-helper",
                                  "/home/op/update-download/VANTO32.deb", "/home/op/update-download/VANTO32.deb.sig"}));
    const auto relative =
        update_helper_arguments("/usr/libexec/vnt561/vnt561-update-helper", "VANTO32.deb", "VANTO32.deb.sig");
    EXPECT_EQ(relative[2], (std::filesystem::current_path() / "VANTO32.deb").string())
        << "pkexec runs the helper in root's home, so a relative path would name another file";
    // The apostrophe in o'p becomes '\'' (close, escaped quote, reopen), and the space stays
    // inside the quotes, so a shell sees exactly three words after sudo.
    EXPECT_EQ(manual_install_command("/usr/libexec/vnt561/vnt561-update-helper", "/home/o'p/my files/VANTO32.deb",
                                     "/home/o'p/my files/VANTO32.deb.sig"),
              R"(sudo '/usr/libexec/vnt561/vnt561-update-helper' '/home/o'\''p/my files/VANTO32.deb' )"
              R"('/home/o'\''p/my files/VANTO32.deb.sig')");
}

}  // namespace
}  // namespace vnt
