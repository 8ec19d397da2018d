/*
 * Checks the data stamp. Its text begins with the version and parses back to the same file list.
 * It is refused when edited, cut short, listing no files, or naming a path that leaves the tree or
 * is not in normal form. The stamp of a tree ignores its own stamp file but changes with any other
 * file.
 */
#include "core/data_stamp.h"

#include <gtest/gtest.h>

#include "database_fixture.h"

namespace vnt {
namespace {

using namespace vnt::testing;

TEST(DataStamp, ReadsBackWhatItWrites)
{
    // The hash of each file is 64 bits wide, so the largest values must survive the round trip.
    const data_stamp stamp{"2.30", {{"Config/W25Q.cfg", 1}, {"device/vanto32.dev", 0xFEDCBA9876543210u}}};
    const std::string text = stamp.text();
    EXPECT_TRUE(text.starts_with("2.30 "));
    const auto read = parse_data_stamp(text);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->version, "2.30");
    EXPECT_EQ(read->files, stamp.files);
}

TEST(DataStamp, RefusesWhatIsNotAWholeStampOfTheTree)
{
    const std::string good = data_stamp{"2.30", {{"Core/Main.core", 7}}}.text();
    std::string edited = good;
    edited[edited.size() - 2] = 'x';  // the list no longer matches the first line's hash
    const std::string cases[] = {
        edited,
        good.substr(0, good.size() - 1),  // cut before the last line end
        "2.30\n",
        data_stamp{"2.30", {{"../outside", 7}}}.text(),
        data_stamp{"2.30", {{"/etc/passwd", 7}}}.text(),
        data_stamp{"2.30", {{"Core//Main.core", 7}}}.text(),
        data_stamp{"2.30", {{"Core/./Main.core", 7}}}.text(),
    };
    // Each listed path must be relative and free of '..', empty and '.' components.
    for (const auto& text : cases) {
        EXPECT_FALSE(parse_data_stamp(text)) << text;
    }
}

TEST(DataStamp, ChangesWithAnyFileOfTheTreeButNotWithItself)
{
    const temp_dir tree;
    write_file(tree.path() / "Config/a.cfg", std::vector<std::uint8_t>{1, 2});
    write_file(tree.path() / "sound/ok.wav", std::vector<std::uint8_t>{3});
    const std::string first = stamp_of_tree(tree.path(), "1.0")->text();
    // With the stamp written into the tree, the next stamp comes out the same, so the stamp file
    // is left out of its own list.
    write_file(tree.path() / data_stamp_relative, std::vector<std::uint8_t>(first.begin(), first.end()));
    EXPECT_EQ(stamp_of_tree(tree.path(), "1.0")->text(), first);
    EXPECT_EQ(data_stamp_line(tree.path()), first.substr(0, first.find('\n')));

    write_file(tree.path() / "Config/a.cfg", std::vector<std::uint8_t>{1, 3});
    EXPECT_NE(stamp_of_tree(tree.path(), "1.0")->text(), first);
    // A folder without a stamp gives an empty line.
    EXPECT_EQ(data_stamp_line(tree.path() / "none"), "");
}

}  // namespace
}  // namespace vnt
