/*
 * Tests work_folder. The folder and its base must be made with owner-only permissions, and copy_in
 * must take only a regular file no larger than its limit. A base open to others, a symbolic link
 * or a plain file must yield a problem and no folder.
 */
#include "update_helper/work_folder.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fstream>

#include "core/tests/database_fixture.h"

namespace vnt {
namespace {

namespace fs = std::filesystem;
using testing::temp_dir;

TEST(WorkFolder, CopiesOnlyARegularFileWithinItsLimit)
{
    const temp_dir dir;
    const work_folder folder(dir.path() / "cache" / "vnt561");
    ASSERT_EQ(folder.problem(), "");
    // Owner-only mode 700 is expected both for the mkdtemp folder and for the base that
    // base_problem created.
    EXPECT_EQ(fs::status(folder.path()).permissions(), fs::perms::owner_all);
    EXPECT_EQ(fs::status(folder.path().parent_path()).permissions(), fs::perms::owner_all);

    const fs::path eight = dir.path() / "eight";
    std::ofstream(eight) << "12345678";
    // A limit equal to the size passes: copied reaches 8, which is not larger than 8.
    EXPECT_EQ(folder.copy_in(eight, "copy", 8), "");
    std::ifstream copy(folder.path() / "copy");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copy), {}), "12345678");

    const fs::path fifo = dir.path() / "fifo";
    ::mkfifo(fifo.c_str(), 0600);
    // The 8-byte file fails with limit 7. /dev/zero, the FIFO and the folder all open but fail the
    // regular-file test, and the missing file fails at open.
    const struct {
        fs::path source;
        std::uintmax_t limit;
        std::string reason;
    } refused[] = {
        {eight, 7, "is larger than 7 bytes"},
        {"/dev/zero", 8, "is not a regular file"},
        {fifo, 8, "is not a regular file"},
        {dir.path(), 8, "is not a regular file"},
        {dir.path() / "missing", 8, "No such file or directory"},
    };
    // Each copy gets a new name because copy_in creates its target with O_EXCL, so a repeated name
    // would fail for that reason instead.
    int name = 0;
    for (const auto& [source, limit, reason] : refused) {
        const std::string problem = folder.copy_in(source, std::to_string(++name), limit);
        EXPECT_NE(problem.find(reason), std::string::npos) << source << ": " << problem;
    }
}

TEST(WorkFolder, IsMadeOnlyBelowABaseNoOneElseCanChange)
{
    const temp_dir dir;
    const fs::path open_to_group = dir.path() / "group";
    fs::create_directory(open_to_group);
    fs::permissions(open_to_group, fs::perms::owner_all | fs::perms::group_all);
    const fs::path elsewhere = dir.path() / "elsewhere";
    fs::create_directory(elsewhere);
    const fs::path link = dir.path() / "link";
    fs::create_directory_symlink(elsewhere, link);
    const fs::path file = dir.path() / "file";
    std::ofstream(file) << "x";

    // The group-writable folder fails the write test. The link fails because lstat sees a link and
    // not a folder. The file already exists, so mkdir's EEXIST passes it on to that same folder
    // test.
    for (const fs::path& base : {open_to_group, link, file}) {
        const work_folder folder(base);
        EXPECT_NE(folder.problem(), "") << base;
        EXPECT_TRUE(folder.path().empty()) << base;
    }
    // Nothing was created through the link in the folder it points to.
    EXPECT_TRUE(fs::is_empty(elsewhere));
}

}  // namespace
}  // namespace vnt
