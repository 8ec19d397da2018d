/*
 * Builds the privileged install call as an argument list for pkexec. The sudo line an
 * administrator can paste into a shell is derived from that same list, so both forms name the same
 * files.
 */
#include "app/update_package.h"

namespace vnt {
namespace {

// Wraps the whole argument in single quotes, so spaces and other shell characters stay literal;
// each quote inside becomes '\'', so o'p gives 'o'\''p'.
std::string shell_quoted(const std::string& argument)
{
    std::string quoted = "'";
    for (const char c : argument) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

}  // namespace

std::vector<std::string> update_helper_arguments(const std::filesystem::path& resolved_helper,
                                                 const std::filesystem::path& package,
                                                 const std::filesystem::path& signature)
{
    // absolute() resolves against the current folder at the time of this call, not where the
    // helper later runs.
    return {"pkexec", resolved_helper.string(), std::filesystem::absolute(package).string(),
            std::filesystem::absolute(signature).string()};
}

std::string manual_install_command(const std::filesystem::path& resolved_helper, const std::filesystem::path& package,
                                   const std::filesystem::path& signature)
{
    // The same arguments, with sudo in pkexec's place.
    const auto arguments = update_helper_arguments(resolved_helper, package, signature);
    std::string command = "sudo";
    // Starting one past the first element drops pkexec, which sudo replaces.
    for (auto argument = arguments.begin() + 1; argument != arguments.end(); ++argument) {
        command += ' ' + shell_quoted(*argument);
    }
    return command;
}

}  // namespace vnt
