/*
 * Checks file replacement from outside through replace_file and file_replacement. Each test works
 * in a scratch folder of its own. The tests cover: targets that are not regular files are refused
 * untouched; regular targets, links, hard links and long names get the content with the right
 * permissions; failures carry the caller's path and errno; a save cut off by the file-size limit
 * leaves only the old file; hidden files of ended processes are removed by the next save.
 */
#include "core/file_save/file_replacement.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/file_save/hidden_save_file.h"
#include "core/tests/file_size_limit.h"

namespace vnt {
namespace {

namespace fs = std::filesystem;

class scratch_folder {
public:
    // The folder name holds the process id, suite and test, so tests running in parallel or in
    // several processes never share a folder. A folder left by an earlier run is wiped first.
    scratch_folder()
    {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = fs::temp_directory_path() /
                ("vnt_save_" + std::to_string(::getpid()) + "_" + test->test_suite_name() + "_" + test->name());
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~scratch_folder() { fs::remove_all(path_); }
    scratch_folder(const scratch_folder&) = delete;
    scratch_folder& operator=(const scratch_folder&) = delete;

    fs::path operator/(const std::string& name) const { return path_ / name; }
    const fs::path& path() const { return path_; }
    // The names the folder holds, sorted.
    std::vector<std::string> names() const
    {
        std::vector<std::string> all;
        for (const auto& entry : fs::directory_iterator(path_)) {
            all.push_back(entry.path().filename().string());
        }
        std::sort(all.begin(), all.end());
        return all;
    }

private:
    fs::path path_;
};

void write_text(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string read_text(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::optional<save_failure> save_text(const fs::path& target, std::string_view text)
{
    return replace_file(target, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// Binds a Unix socket at `path` (the file stays after the socket is closed).
void make_socket(const fs::path& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The copy leaves the last byte of sun_path as the zero that `address{}` put there, so a long
    // path is cut short but still ends.
    path.native().copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << path;
    ::close(fd);
}

TEST(FileReplacement, ATargetThatIsNotARegularFileIsRefusedAndLeftAsItIs)
{
    const scratch_folder folder;
    const struct {
        const char* name;
        fs::path target;
        std::function<void()> make;
        refused_target refused;
        const char* reason;
    } cases[] = {
        {"device", "/dev/null", [] {}, refused_target::device, "it is a device, not a regular file"},
        {"fifo", folder / "fifo", [&] { ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0); },
         refused_target::fifo, "it is a FIFO, not a regular file"},
        {"socket", folder / "socket", [&] { make_socket(folder / "socket"); }, refused_target::socket,
         "it is a socket, not a regular file"},
        {"folder", folder / "sub", [&] { fs::create_directory(folder / "sub"); }, refused_target::directory,
         "it is a folder, not a regular file"},
        {"folder with a slash", (folder / "sub2").string() + "/", [&] { fs::create_directory(folder / "sub2"); },
         refused_target::directory, "it is a folder, not a regular file"},
        {"link to a fifo", folder / "link", [&] { fs::create_symlink("fifo", folder / "link"); }, refused_target::fifo,
         "it is a FIFO, not a regular file"},
    };
    for (const auto& c : cases) {
        c.make();
        struct stat before {};
        ASSERT_EQ(::stat(c.target.c_str(), &before), 0) << c.name;

        const auto failure = save_text(c.target, "new content");
        ASSERT_TRUE(failure) << c.name;
        // A refused target carries error 0, and the path exactly as given, trailing slash
        // included.
        EXPECT_EQ(*failure, (save_failure{c.target, 0, c.refused})) << c.name;
        EXPECT_EQ(save_failure_reason(*failure, false), c.reason) << c.name;
        EXPECT_FALSE(save_failure_reason(*failure, true).empty()) << c.name;

        struct stat after {};
        ASSERT_EQ(::stat(c.target.c_str(), &after), 0) << c.name;
        EXPECT_EQ(after.st_ino, before.st_ino) << c.name;
        EXPECT_EQ(after.st_mode, before.st_mode) << c.name;
    }
    // /dev/null lives outside the folder. Every node made here is still present, and no hidden
    // file was left beside any of them.
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"fifo", "link", "socket", "sub", "sub2"}));
}

TEST(FileReplacement, RegularTargetsAreReplacedKeepingWhatTheyShould)
{
    const scratch_folder folder;
    fs::create_directory(folder / "real");
    const std::string long_name(250, 'n');
    const std::string longest_name(NAME_MAX, 'm');
    const struct {
        const char* name;
        fs::path target;
        std::function<void()> make;
        fs::path holder;  // the file that gets the content
        std::function<void()> check;
    } cases[] = {
        {"new file", folder / "new.bin", [] {}, folder / "new.bin",
         [&] {
             // umask can only be read by setting it, so it is set to 0 and then put back. A new
             // file gets 0666 less the mask: with mask 022 that is 0644.
             const mode_t mask = ::umask(0);
             ::umask(mask);
             EXPECT_EQ(fs::status(folder / "new.bin").permissions(), static_cast<fs::perms>(0666 & ~mask));
         }},
        {"0640 file", folder / "private.bin",
         [&] {
             write_text(folder / "private.bin", "old");
             fs::permissions(folder / "private.bin", static_cast<fs::perms>(0640));
         },
         folder / "private.bin",
         [&] { EXPECT_EQ(fs::status(folder / "private.bin").permissions(), static_cast<fs::perms>(0640)); }},
        {"link into another folder", folder / "link.bin",
         [&] {
             write_text(folder / "real" / "image.bin", "old");
             fs::create_symlink("real/image.bin", folder / "link.bin");
         },
         folder / "real" / "image.bin", [&] { EXPECT_TRUE(fs::is_symlink(folder / "link.bin")); }},
        {"link to a missing file", folder / "dangling.bin",
         [&] { fs::create_symlink(folder / "real" / "later.bin", folder / "dangling.bin"); },
         folder / "real" / "later.bin", [&] { EXPECT_TRUE(fs::is_symlink(folder / "dangling.bin")); }},
        {"hard-linked file", folder / "shared.bin",
         [&] {
             write_text(folder / "shared.bin", "old");
             fs::create_hard_link(folder / "shared.bin", folder / "other.bin");
         },
         folder / "shared.bin", [&] { EXPECT_EQ(read_text(folder / "other.bin"), "old"); }},
        {"250-byte name", folder / long_name, [] {}, folder / long_name, [] {}},
        {"NAME_MAX-byte name", folder / longest_name, [&] { write_text(folder / longest_name, "old"); },
         folder / longest_name, [] {}},
    };
    for (const auto& c : cases) {
        c.make();
        // Each case saves its own label as the content, so the read-back line that follows checks
        // that the right file got it.
        EXPECT_EQ(save_text(c.target, c.name), std::nullopt) << c.name;
        EXPECT_EQ(read_text(c.holder), c.name) << c.name;
        c.check();
    }
    // No save leaves a file behind.
    for (const auto& name : folder.names()) {
        // Hidden save names start with '.', and nothing the test makes does, so any dotted name is
        // a leftover.
        EXPECT_NE(name[0], '.') << name;
    }
}

TEST(FileReplacement, AFailureNamesTheFileAndTheSystemsReason)
{
    const scratch_folder folder;
    const fs::path missing_folder = folder / "no" / "image.bin";
    const auto failure = save_text(missing_folder, "x");
    ASSERT_TRUE(failure);
    EXPECT_EQ(*failure, (save_failure{missing_folder, ENOENT}));
    // A failure that is not a refusal gets the system text even when Chinese is asked for.
    EXPECT_EQ(save_failure_reason(*failure, true), "No such file or directory");

    fs::create_symlink("loop", folder / "loop");
    // The link names itself, so following it fails with ELOOP.
    EXPECT_EQ(save_text(folder / "loop", "x"), (save_failure{folder / "loop", ELOOP}));

    file_replacement stopped(folder / "stopped.bin");
    stopped.write(std::string_view("part"));
    stopped.abandon(ECANCELED);
    EXPECT_FALSE(stopped.write(std::string_view("more")));
    // The abandon reason becomes the commit result. The folder listing then shows that nothing of
    // the partial content is left.
    EXPECT_EQ(stopped.commit(), (save_failure{folder / "stopped.bin", ECANCELED}));
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"loop"}));
}

TEST(FileReplacement, ASaveThatBreaksOffLeavesTheOldFileAndNothingElse)
{
    const scratch_folder folder;
    const fs::path target = folder / "image.bin";
    // 1 MiB of content is far past the 65536-byte limit, so every way of breaking off happens
    // mid-write.
    const std::vector<std::uint8_t> content(1 << 20, 0x5A);
    for (const auto how : testing::broken_saves) {
        write_text(target, "old");
        // A failure for any other reason than the limit counts as a success here.
        const int status = testing::save_past_limit(how, 65536, [&] {
            return replace_file(target, content) != save_failure{target, EFBIG};
        });
        EXPECT_EQ(status, testing::broken_status(how)) << testing::name_of(how);
        EXPECT_EQ(read_text(target), "old") << testing::name_of(how);
        EXPECT_EQ(folder.names(), (std::vector<std::string>{"image.bin"})) << testing::name_of(how);
    }
}

TEST(HiddenSaveFile, ShortHiddenNamesOfEndedProcessesAreRemovedByTheNextSave)
{
    const scratch_folder folder;
    const int fd = ::open(folder.path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    // A process that ends while its hidden file still has a name.
    const int status = testing::in_child([&] {
        std::string name;
        const int file = create_hidden_save_file(fd, 0600, name);
        const bool hidden = file >= 0 && name.starts_with(".vnt561-") && name.size() < 32 &&
                            hidden_save_file_writer(name) == ::getpid();
        return hidden && ::write(file, "part", 4) == 4 ? 0 : 1;
    });
    ASSERT_EQ(status, 0);
    ASSERT_EQ(folder.names().size(), 1u);
    // The only name in the folder is the child's hidden file, and its writer is the child's id,
    // which has now ended.
    const std::string ended = std::to_string(hidden_save_file_writer(folder.names().front()));

    // None of these may be removed. This process is alive. A five-character suffix, a suffix with
    // ".bin", an id starting with 'x' (which from_chars cannot parse) and a name without the
    // prefix all parse to 0.
    const std::vector<std::string> kept{
        ".vnt561-" + std::to_string(::getpid()) + "-a1B2c3",  // a save still running
        ".vnt561-" + ended + "-a1B2c",                        // not names of ours
        ".vnt561-" + ended + "-a1B2c3.bin",
        ".vnt561-x" + ended + "-a1B2c3",
        "image.bin.tmp-" + ended + "-a1B2c3",
    };
    for (const auto& name : kept) {
        write_text(folder / name, "x");
    }
    // The save sweeps the folder first, so only the child's file goes and the kept names stay.
    ASSERT_EQ(save_text(folder / "image.bin", "new"), std::nullopt);
    std::vector<std::string> expected = kept;
    expected.push_back("image.bin");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folder.names(), expected);
    ::close(fd);
}

}  // namespace
}  // namespace vnt
