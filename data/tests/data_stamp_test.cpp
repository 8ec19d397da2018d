#include <gtest/gtest.h>

#include "core/data_stamp.h"
#include "data/tests/installed_tree.h"

namespace vnt {
namespace {

// The build stamps the finished tree: a stamp older than a file of it would
// keep that file from reaching the users' copies.
TEST(InstalledStamp, NamesTheVersionAndEveryFileOfTheTreeAsItIs)
{
    const auto bytes = test::read_bytes(test::data_dir() / data_stamp_relative);
    const auto stamp = parse_data_stamp(std::string(bytes.begin(), bytes.end()));
    ASSERT_TRUE(stamp);
    EXPECT_EQ(stamp->version, VNT_VERSION);
    for (const char* file :
         {"device/vanto32.dev", "Core/Main.core", "sound/ok.wav", "VANTO561_en.html", "help/uid_encryption_en.html"}) {
        EXPECT_TRUE(stamp->files.contains(file)) << file;
    }
    EXPECT_EQ(stamp_of_tree(test::data_dir(), stamp->version)->text(), stamp->text());
}

}  // namespace
}  // namespace vnt
