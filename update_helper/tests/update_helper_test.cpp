// The update helper as the window runs it: the helper built for tests,
// copied into an install prefix of the test's own beside its key and a
// stand-in apt-get, started through a stand-in pkexec. The packages are real
// Debian packages, built with dpkg-deb and read by the helper through it.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <map>

#include "core/tests/database_fixture.h"
#include "update_helper/package_check.h"
#include "update_helper/run_program.h"
#include "update_helper/tests/stand_in_pkexec.h"
#include "update_helper/tests/update_signing.h"

namespace vnt {
namespace {

namespace fs = std::filesystem;
using testing::stand_in_pkexec;
using testing::temp_dir;
using testing::update_signing_key;

// The version the helper under test was built to treat as installed; newer_version must compare
// above it for the success tests.
constexpr char installed_version[] = VNT_PACKAGE_VERSION;
constexpr char newer_version[] = "9.10-1";

// The whole file as bytes, or empty when it cannot be opened.
std::string file_text(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::string> file_lines(const fs::path& file)
{
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Wraps the text in single quotes for /bin/sh, closing and reopening the quote around each
// embedded quote: it's becomes 'it'\''s'.
std::string shell_quoted(const std::string& text)
{
    std::string quoted = "'";
    for (const char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

// Builds a minimal package that holds only a control file, in a temporary folder, and returns its
// bytes. A failed build is reported as a test failure and yields whatever file_text can read,
// which is empty if no package was written.
std::string build_debian_package(const std::string& name, const std::string& version)
{
    const temp_dir build;
    const fs::path tree = build.path() / "tree";
    fs::create_directories(tree / "DEBIAN");
    // Both folders get mode 755 explicitly, so the tree's modes do not depend on how temp_dir
    // created it.
    const auto readable = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                          fs::perms::others_read | fs::perms::others_exec;
    fs::permissions(tree, readable);
    fs::permissions(tree / "DEBIAN", readable);
    std::ofstream(tree / "DEBIAN" / "control") << "Package: " << name << "\nVersion: " << version
                                               << "\nArchitecture: all\nMaintainer: Test <test@example.com>\n"
                                                  "Description: test package\n";
    const fs::path package = build.path() / "package.deb";
    // --root-owner-group records every file as owned by root, whichever user builds the package.
    const program_result built =
        run_program({"/usr/bin/dpkg-deb", "--root-owner-group", "--build", tree.string(), package.string()},
                    program_output::captured);
    EXPECT_EQ(built.exit_code, 0) << built.problem;
    return file_text(package);
}

// The bytes of a Debian package `name` `version`, built with dpkg-deb once.
const std::string& debian_package(const std::string& name, const std::string& version)
{
    // Shared by every test in this file for the life of the process. std::map nodes never move, so
    // returned references stay valid as more packages are added.
    static std::map<std::pair<std::string, std::string>, std::string> built;
    // try_emplace inserts an empty string on the first request for a pair, and only then is the
    // package built and stored.
    auto [at, added] = built.try_emplace({name, version});
    if (added) {
        at->second = build_debian_package(name, version);
    }
    return at->second;
}

struct helper_run {
    int exit_code = -1;
    std::string output;  // standard output and error
};

struct UpdateHelper : ::testing::Test {
    UpdateHelper()
    {
        // The helper finds its key and work folder from its own location, so it is copied below
        // prefix at the libexec path, with the key at the matching data path below the same
        // prefix.
        fs::create_directories(helper.parent_path());
        fs::copy_file(UPDATE_HELPER_FOR_TESTS, helper);
        fs::create_directories(key.parent_path());
        ours.write_public_key(key);
        fs::create_directories(downloads);
        // Every test starts with an apt-get that succeeds; a test may replace it by calling
        // stand_in_apt_get with another code.
        stand_in_apt_get(0);
    }

    // Records its arguments, the bytes it was given and the mode of the folder
    // they lie in, after the user replaced the download with other bytes.
    void stand_in_apt_get(int exit_code) const
    {
        const fs::path program = prefix / "bin" / "apt-get";
        fs::create_directories(program.parent_path());
        {
            std::ofstream script(program);
            // The script overwrites the download first, so the recorded package shows whether the
            // helper gave apt-get its own copy. After `for package; do :; done`, $package holds
            // the last argument, the package path.
            script << "#!/bin/sh\nrecords='" << records.string() << "' download='" << package.string()
                   << "' status=" << exit_code << "\n"
                   << R"sh(echo 'the user swapped the download' > "$download"
mkdir -p "$records"
printf '%s\n' "$@" > "$records/arguments"
env > "$records/environment"
for package; do :; done
cp "$package" "$records/package"
stat -c %a "$(dirname "$package")" > "$records/folder-mode"
exit "$status"
)sh";
        }
        fs::permissions(program, fs::perms::owner_all);
    }

    helper_run run(const std::vector<std::string>& arguments) const
    {
        // Every part is shell-quoted because popen runs the command through /bin/sh, so paths and
        // arguments reach the helper unchanged.
        std::string command = shell_quoted(pkexec.program().string()) + ' ' + shell_quoted(helper.string());
        for (const auto& argument : arguments) {
            command += ' ' + shell_quoted(argument);
        }
        helper_run result;
        // 2>&1 folds the helper's standard error into the same text, so the reasons it prints
        // there can be searched in output.
        std::FILE* out = ::popen((command + " 2>&1").c_str(), "r");
        for (int c; (c = std::fgetc(out)) != EOF;) {
            result.output += static_cast<char>(c);
        }
        const int status = ::pclose(out);
        // A helper ended by a signal counts as -1, which no test expects.
        result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return result;
    }

    helper_run run() const { return run({package.string(), signature.string()}); }

    // What the helper left in its work base: nothing once it ended.
    std::vector<fs::path> left_behind() const
    {
        std::error_code error;
        // With the error_code constructor, a missing work base yields an end iterator, so a base
        // never created also counts as nothing left behind.
        return {fs::directory_iterator(prefix / "var/cache/vnt561", error), fs::directory_iterator()};
    }

    temp_dir dir;
    fs::path prefix = dir.path() / "prefix";
    fs::path helper = prefix / VNT_LIBEXEC_RELATIVE / "vnt561-update-helper";
    fs::path key = prefix / VNT_DATA_RELATIVE / update_key_relative;
    fs::path downloads = dir.path() / "downloads";
    fs::path package = downloads / "VANTO32.deb";
    fs::path signature = downloads / "VANTO32.deb.sig";
    fs::path records = dir.path() / "apt-get";
    update_signing_key ours;
    stand_in_pkexec pkexec{dir.path()};
};

TEST_F(UpdateHelper, InstallsItsCheckedCopyWhateverHappensToTheDownload)
{
    const std::string good = debian_package("vnt561", newer_version);
    ours.write_signed(package, good);

    const helper_run ran = run();
    EXPECT_EQ(ran.exit_code, 0) << ran.output;
    // The helper reports the package name and version it read from the package itself.
    EXPECT_NE(ran.output.find("vnt561 9.10-1 passed its checks"), std::string::npos) << ran.output;
    const auto arguments = file_lines(records / "arguments");
    ASSERT_EQ(arguments.size(), 4u);
    EXPECT_EQ(std::vector(arguments.begin(), arguments.begin() + 3),
              (std::vector<std::string>{"install", "--yes", "--no-remove"}));
    // The fourth argument is the path of the package the helper hands to apt-get.
    const fs::path given = arguments[3];
    // Two levels up: the copy lies in an update-XXXXXX folder that mkdtemp made below the work
    // base.
    EXPECT_EQ(given.parent_path().parent_path(), prefix / "var/cache/vnt561") << "the helper's own folder";
    EXPECT_EQ(given.extension(), ".deb") << "apt-get takes a local package only by such a name";
    // mkdtemp makes its folder with mode 700.
    EXPECT_EQ(file_text(records / "folder-mode"), "700\n") << "a folder only the helper's user can write";
    // The download was overwritten before apt-get copied the path it was given, so equal bytes
    // mean that path was the helper's checked copy.
    EXPECT_EQ(file_text(records / "package"), good) << "the checked copy, not the swapped download";
    EXPECT_NE(file_text(records / "environment").find("DEBIAN_FRONTEND=noninteractive"), std::string::npos)
        << "apt-get has no terminal to ask on";
    // The work folder's destructor removed the per-run folder after apt-get ended.
    EXPECT_TRUE(left_behind().empty());
}

TEST_F(UpdateHelper, InstallsNothingThatFailsACheck)
{
    struct refusal {
        const char* what;
        std::function<void(UpdateHelper&)> arrange;
        std::string reason;
        // An empty list means run() is called with its default arguments.
        std::vector<std::string> arguments = {};  // none: the package and its signature
    };
    const std::string absolute_only = "must be given by absolute paths";
    const refusal cases[] = {
        {"signed by another key",
         [](UpdateHelper& t) { update_signing_key().write_signed(t.package, debian_package("vnt561", newer_version)); },
         "the signature does not match the package"},
        {"replaced after it was signed",
         [](UpdateHelper& t) {
             t.ours.write_signed(t.package, debian_package("vnt561", newer_version));
             // This write replaces the package but keeps the signature that was made over 9.10-1.
             std::ofstream(t.package, std::ios::binary) << debian_package("vnt561", "9.11-1");
         },
         "the signature does not match the package"},
        {"another package",
         [](UpdateHelper& t) { t.ours.write_signed(t.package, debian_package("vnt561-extra", newer_version)); },
         "the package is vnt561-extra, not vnt561"},
        {"an older version",
         [](UpdateHelper& t) { t.ours.write_signed(t.package, debian_package("vnt561", "2.29-1")); },
         "the version 2.29-1 is not newer than the installed " + std::string(installed_version)},
        {"the installed version",
         [](UpdateHelper& t) { t.ours.write_signed(t.package, debian_package("vnt561", installed_version)); },
         "not newer than the installed"},
        {"a FIFO in the package's place",
         [](UpdateHelper& t) {
             // Signing an empty string here serves only to write the signature file. The package
             // is then replaced by a FIFO, which copy_in opens without blocking and refuses.
             t.ours.write_signed(t.package, "");
             fs::remove(t.package);
             ::mkfifo(t.package.c_str(), 0600);
         },
         "is not a regular file"},
        // pkexec runs the helper in root's home, where a package of that name may lie.
        {"relative paths",
         [](UpdateHelper& t) {
             t.ours.write_signed(t.pkexec.home() / "VANTO32.deb", debian_package("vnt561", newer_version));
         },
         absolute_only,
         {"VANTO32.deb", "VANTO32.deb.sig"}},
        {"no signature", [](UpdateHelper&) {}, "usage:", {"/nowhere/VANTO32.deb"}},
    };
    // Every case begins with an empty downloads folder, so nothing from an earlier case is found.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(downloads);
        fs::create_directories(downloads);
        c.arrange(*this);
        const helper_run ran = c.arguments.empty() ? run() : run(c.arguments);
        // 1 is the refusal code, which the helper also returns for the wrong number of arguments.
        EXPECT_EQ(ran.exit_code, 1) << ran.output;
        EXPECT_NE(ran.output.find(c.reason), std::string::npos) << ran.output;
        EXPECT_FALSE(fs::exists(records)) << "apt-get ran";
        EXPECT_TRUE(left_behind().empty());
    }
}

TEST_F(UpdateHelper, AFailedInstallationSaysSoAndLeavesNothingBehind)
{
    // apt-get's 100 must come out as the helper's exit code 2, with apt-get's code named in the
    // output.
    stand_in_apt_get(100);
    ours.write_signed(package, debian_package("vnt561", newer_version));
    const helper_run ran = run();
    EXPECT_EQ(ran.exit_code, 2);
    EXPECT_NE(ran.output.find("apt-get ended with exit code 100"), std::string::npos) << ran.output;
    EXPECT_TRUE(left_behind().empty());
}

}  // namespace
}  // namespace vnt
