// A stand-in for pkexec that behaves as the real one does where our calls
// depend on it (pkexec(1)): PROGRAM runs in the target user's home folder
// (here a folder of the stand-in's own, never the caller's), with a minimal
// environment in place of the caller's (PATH, HOME, USER, LOGNAME, SHELL, and
// PKEXEC_UID holding the caller's user id); a PROGRAM given without a path
// is looked up on the caller's PATH; PROGRAM's exit status is passed on, and
// 127 means it could not be run. It records each call's arguments, and can
// stand for a dismissed (126) or refused (127) authorisation, running nothing.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace vnt::testing {

class stand_in_pkexec {
public:
    explicit stand_in_pkexec(const std::filesystem::path& folder)
        : program_(folder / "bin" / "pkexec"), home_(folder / "root-home"), log_(folder / "pkexec.log")
    {
        std::filesystem::create_directories(program_.parent_path());
        std::filesystem::create_directories(home_);
        refuse_with(0);
    }

    const std::filesystem::path& program() const { return program_; }
    // The folder PROGRAM runs in.
    const std::filesystem::path& home() const { return home_; }

    // 0: authorised, PROGRAM runs.
    void refuse_with(int exit_code) const
    {
        {
            std::ofstream script(program_);
            script << "#!/bin/sh\nlog='" << log_.string() << "' home='" << home_.string() << "' refusal=" << exit_code
                   << "\n"
                   << R"sh(printf '%s\n' "$@" > "$log"
[ "$refusal" -eq 0 ] || exit "$refusal"
program=$1
shift
case "$program" in
/*) ;;
*) found=$(command -v "$program") || {
       echo "Cannot run program $program: No such file or directory" >&2
       exit 127
   }
   program=$found ;;
esac
caller=$(id -u)
cd "$home" || exit 127
exec env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME="$home" USER=root LOGNAME=root SHELL=/bin/sh \
    PKEXEC_UID="$caller" "$program" "$@"
)sh";
        }
        std::filesystem::permissions(program_, std::filesystem::perms::owner_all);
    }

    // The last call's arguments; empty when it was not called.
    std::vector<std::string> calls() const
    {
        std::ifstream in(log_);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }

private:
    std::filesystem::path program_;
    std::filesystem::path home_;
    std::filesystem::path log_;
};

}  // namespace vnt::testing
