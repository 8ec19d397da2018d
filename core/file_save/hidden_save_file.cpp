/*
 * Creates the hidden files a save writes when it cannot use a nameless file, finds their writers
 * again from the names, and sweeps up the ones left behind. Each name is the prefix, the writing
 * process's id and six random letters or digits. create_hidden_save_file and link_hidden_save_file
 * both go through under_new_name, which keeps drawing fresh names while the system says the name
 * exists. hidden_save_file_writer reads a name back into a process id, and remove_stray_save_files
 * uses it to unlink the files of processes that are no longer running.
 */
#include "core/file_save/hidden_save_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

namespace vnt {
namespace {

constexpr std::string_view prefix = ".vnt561-";
constexpr std::size_t suffix_length = 6;
// Sixty-two characters. Each random byte picks one by its remainder, so a byte of 200 gives 200 %
// 62 = 14, which is 'O'.
constexpr std::string_view suffix_letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
// Names already taken by another save are passed over; this many tries
// only fail when something else is wrong.
constexpr int name_tries = 100;

std::string new_name()
{
    std::array<unsigned char, suffix_length> random{};
    // With GRND_NONBLOCK, a call that fails or returns fewer than six bytes sends the name to the
    // fallback instead of waiting.
    if (::getrandom(random.data(), random.size(), GRND_NONBLOCK) != static_cast<ssize_t>(random.size())) {
        // Without the random source a count and the time still tell two tries apart.
        static std::atomic<std::uint64_t> tries{0};
        const auto now = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        const std::uint64_t mixed = now ^ (tries++ << 40);
        for (std::size_t i = 0; i < random.size(); ++i) {
            random[i] = static_cast<unsigned char>(mixed >> (i * 6));
        }
    }
    std::string name(prefix);
    // The id is written in decimal so that hidden_save_file_writer can parse it back and
    // remove_stray_save_files can ask whether that process still runs.
    name += std::to_string(::getpid());
    name += '-';
    for (const unsigned char r : random) {
        name += suffix_letters[r % suffix_letters.size()];
    }
    return name;
}

// Runs `make` under new names until one is free; its result, -1 (and no
// name) when it failed.
int under_new_name(std::string& name, const std::function<int(const std::string&)>& make)
{
    // Only EEXIST leads to another try, up to name_tries. Any other errno stops at once and is
    // left set for the caller. On failure `name` is cleared so no stale candidate is reported.
    for (int attempt = 0; attempt < name_tries; ++attempt) {
        name = new_name();
        const int result = make(name);
        if (result >= 0) {
            return result;
        }
        if (errno != EEXIST) {
            break;
        }
    }
    name.clear();
    return -1;
}

// Signal 0 only checks the process. EPERM means it exists but belongs to another user, so it
// counts as alive and its file is kept.
bool process_alive(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

struct dir_closer {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

}  // namespace

// O_EXCL makes an existing name fail with EEXIST, so a name another save holds is never opened; a
// new name is tried instead.
int create_hidden_save_file(int folder, mode_t mode, std::string& name)
{
    return under_new_name(name, [&](const std::string& candidate) {
        return ::openat(folder, candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    });
}

// Linking the /proc/self/fd entry with AT_SYMLINK_FOLLOW gives the open nameless file a name in
// `folder`. An existing name gives EEXIST and a retry.
bool link_hidden_save_file(int fd, int folder, std::string& name)
{
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    return under_new_name(name, [&](const std::string& candidate) {
               return ::linkat(AT_FDCWD, self.c_str(), folder, candidate.c_str(), AT_SYMLINK_FOLLOW);
           }) == 0;
}

// For ".vnt561-4321-aB3dE9", rest is "4321-aB3dE9" and the dash is at 4, leaving six valid
// characters, so the result is 4321. An empty id, a suffix that is not six letters or digits, or
// no dash gives 0.
pid_t hidden_save_file_writer(std::string_view file_name)
{
    if (!file_name.starts_with(prefix)) {
        return 0;
    }
    const std::string_view rest = file_name.substr(prefix.size());
    const auto dash = rest.find('-');
    if (dash == 0 || dash == std::string_view::npos || rest.size() - dash - 1 != suffix_length ||
        rest.substr(dash + 1).find_first_not_of(suffix_letters) != std::string_view::npos) {
        return 0;
    }
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + dash, pid);
    // The end check needs the whole id part to be digits: "12a-..." stops at 'a' and gives 0, as
    // does an id of 0.
    return error == std::errc{} && end == rest.data() + dash && pid > 0 ? pid : 0;
}

void remove_stray_save_files(int folder)
{
    // The listing needs a descriptor of its own, opened for reading.
    const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0) {
        return;
    }
    // When fdopendir succeeds the DIR owns `listing` and closedir closes it. Only on failure does
    // the descriptor have to be closed by hand.
    const std::unique_ptr<DIR, dir_closer> dir(::fdopendir(listing));
    if (!dir) {
        ::close(listing);
        return;
    }
    while (const dirent* entry = ::readdir(dir.get())) {
        const pid_t writer = hidden_save_file_writer(entry->d_name);
        // The entry is unlinked relative to the folder descriptor that was passed in, not to the
        // listing's own descriptor.
        if (writer != 0 && !process_alive(writer)) {
            ::unlinkat(folder, entry->d_name, 0);
        }
    }
}

void remove_stray_save_files(const std::filesystem::path& folder)
{
    // An O_PATH descriptor is enough, because the int overload opens its own descriptor for
    // reading. A folder that cannot be opened is left as it is.
    const int fd = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        remove_stray_save_files(fd);
        ::close(fd);
    }
}

}  // namespace vnt
