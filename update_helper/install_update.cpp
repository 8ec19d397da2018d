/*
 * Runs the helper's checks in a fixed order and installs only when all of them pass: absolute
 * paths, a usable work folder, size-limited copies of the package and its signature, the signature
 * of the copy, and then the copy's package name and a version newer than the installed one. Every
 * check after the copying reads the copies in the work folder, and apt-get is given that same
 * copy. Any failed check returns refused with the reason on errors, and a failing apt-get returns
 * install_failed.
 */
#include "update_helper/install_update.h"

#include <vector>

#include "update_helper/package_check.h"
#include "update_helper/run_program.h"
#include "update_helper/work_folder.h"

namespace vnt {
namespace {

namespace fs = std::filesystem;

// apt-get takes a local package by a path ending in .deb.
constexpr char package_copy[] = "update.deb";
constexpr char signature_copy[] = "update.deb.sig";

// The name and version read from the copy's control fields, used for the checks and for the
// progress line.
struct package_identity {
    std::string name;
    std::string version;
};

std::string run_problem(const program_result& result, const fs::path& program)
{
    if (!result.problem.empty()) {
        return result.problem;
    }
    // A problem with starting the program takes precedence. Otherwise the message names the
    // program and its exit code, for example "dpkg ended with exit code 2".
    return program.filename().string() + " ended with exit code " + std::to_string(result.exit_code);
}

// Why the package `copy` is not a newer version of ours; empty when it is.
std::string identity_problem(const helper_setup& setup, const fs::path& copy, package_identity& identity)
{
    // The format prints the name and the version, each followed by a newline, such as
    // "pkg\n1.2\n".
    const program_result fields =
        run_program({setup.dpkg_deb.string(), "--show", "--showformat=${Package}\\n${Version}\\n", copy.string()},
                    program_output::captured);
    if (!fields.problem.empty() || fields.exit_code != 0) {
        return "cannot read the package's control fields: " + run_problem(fields, setup.dpkg_deb);
    }
    const std::size_t name_end = fields.output.find('\n');
    // Output with no newline after the name, or without a final newline, is refused before any
    // substring is taken.
    if (name_end == std::string::npos || fields.output.back() != '\n') {
        return "cannot read the package's control fields";
    }
    identity.name = fields.output.substr(0, name_end);
    // The version lies between the first newline and the last character. For "pkg\n1.2\n" (8
    // characters), name_end is 3, so the version is substr(4, 3), which is "1.2".
    identity.version = fields.output.substr(name_end + 1, fields.output.size() - name_end - 2);
    if (identity.name != setup.package_name) {
        return "the package is " + identity.name + ", not " + setup.package_name;
    }
    const program_result newer =
        run_program({setup.dpkg.string(), "--compare-versions", identity.version, "gt", setup.installed_version},
                    program_output::passed_on);
    // dpkg --compare-versions exits 0 when the relation holds and 1 when it does not. Any higher
    // code means the comparison itself failed.
    if (!newer.problem.empty() || newer.exit_code > 1) {
        return "cannot compare the version " + identity.version + ": " + run_problem(newer, setup.dpkg);
    }
    if (newer.exit_code != 0) {
        return "the version " + identity.version + " is not newer than the installed " + setup.installed_version;
    }
    return {};
}

}  // namespace

helper_exit install_update(const helper_setup& setup, const fs::path& package, const fs::path& signature,
                           std::ostream& out, std::ostream& errors)
{
    const auto refuse = [&errors](const std::string& why) {
        errors << "Nothing installed: " << why << std::endl;
        return helper_exit::refused;
    };
    if (!package.is_absolute() || !signature.is_absolute()) {
        return refuse("the package and its signature must be given by absolute paths");
    }
    // A non-empty problem means the folder cannot be used, and the helper refuses before copying
    // anything.
    const work_folder folder(setup.work_base);
    if (!folder.problem().empty()) {
        return refuse(folder.problem());
    }
    // The package is capped at package_max_bytes and the signature at signature_size. The first
    // copy that fails stops the helper with its reason.
    for (const auto& [source, name, limit] : {std::tuple{package, package_copy, package_max_bytes},
                                              std::tuple{signature, signature_copy, std::uintmax_t{signature_size}}}) {
        if (const std::string problem = folder.copy_in(source, name, limit); !problem.empty()) {
            return refuse(problem);
        }
    }
    const fs::path copy = folder.path() / package_copy;
    if (const std::string problem = package_problem(copy, folder.path() / signature_copy, setup.public_key);
        !problem.empty()) {
        return refuse(problem);
    }
    package_identity identity;
    if (const std::string problem = identity_problem(setup, copy, identity); !problem.empty()) {
        return refuse(problem);
    }
    out << "The package " << identity.name << ' ' << identity.version << " passed its checks; installing it."
        << std::endl;
    // Never removes a package to make room for this one.
    const program_result result = run_program(
        {setup.apt_get.string(), "install", "--yes", "--no-remove", copy.string()}, program_output::passed_on);
    // A failing apt-get gets its own exit code, so the caller can tell it apart from a refused
    // check.
    if (!result.problem.empty() || result.exit_code != 0) {
        errors << "Not installed: " << run_problem(result, setup.apt_get) << std::endl;
        return helper_exit::install_failed;
    }
    return helper_exit::installed;
}

}  // namespace vnt
