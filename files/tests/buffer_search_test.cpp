/*
 * Tests the search and compare helpers. The first two tests cover parse_search_bytes, which turns
 * typed hex text into the bytes to find, and find_bytes, which searches an image range from a
 * position in either direction. The others use files in a temporary directory: read_reference
 * loads a binary or Intel HEX file up to a capacity, and count_differences and next_difference
 * compare the image with what it read.
 */
#include "files/buffer_search.h"
#include "files/image_compare.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "files/tests/temp_dir.h"

namespace vnt {
namespace {

using bytes = std::vector<std::uint8_t>;

TEST(SearchBytes, HexTextGivesPairsOfDigits)
{
    const struct {
        const char* text;
        std::optional<bytes> parsed;
    } cases[] = {
        {"5AA5", bytes{0x5A, 0xA5}}, {"5a a5", bytes{0x5A, 0xA5}}, {" 00  ff ", bytes{0x00, 0xFF}},
        {"", std::nullopt},          {"5", std::nullopt},          {"5 A", std::nullopt},
        {"5G", std::nullopt},        {"5A-A5", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parse_search_bytes(c.text), c.parsed) << c.text;
}

TEST(SearchBytes, FindsForwardAndBackwardInsideTheRangeWithoutWrapping)
{
    bytes image(4096, 0xFF);
    const bytes needle{0x12, 0x34};
    for (const std::uint32_t at : {0x10u, 0x800u, 0xFFEu}) {
        image[at] = 0x12;
        image[at + 1] = 0x34;
    }
    const auto find = [&](std::uint32_t begin, std::uint32_t end, std::uint32_t from, search_direction d) {
        return find_bytes(image, begin, end, from, needle, d);
    };
    using enum search_direction;
    EXPECT_EQ(find(0, 4096, 0, forward), 0x10u);
    // Forward search includes a match that starts at `from` and never wraps past the range end.
    EXPECT_EQ(find(0, 4096, 0x10, forward), 0x10u) << "a match at the start counts";
    EXPECT_EQ(find(0, 4096, 0x11, forward), 0x800u);
    EXPECT_EQ(find(0, 4096, 0x801, forward), 0xFFEu);
    EXPECT_EQ(find(0, 4096, 0xFFF, forward), std::nullopt) << "no wrap";
    // With the end at 0xFFF, the match at 0xFFE would end at 0x1000, past the range, so it does
    // not count.
    EXPECT_EQ(find(0, 0xFFF, 0x801, forward), std::nullopt) << "a match must end inside the range";
    EXPECT_EQ(find(0, 4096, 0xFFF, backward), 0xFFEu);
    // Backward search takes only matches that start before `from`: from 0xFFE the match at 0xFFE
    // is skipped.
    EXPECT_EQ(find(0, 4096, 0xFFE, backward), 0x800u);
    EXPECT_EQ(find(0, 4096, 0x801, backward), 0x800u);
    EXPECT_EQ(find(0, 4096, 0x10, backward), std::nullopt);
    // Begin 0x11 excludes the match at 0x10.
    EXPECT_EQ(find(0x11, 4096, 0x800, backward), std::nullopt) << "the range's start bounds it";
}

class CompareFile : public ::testing::Test {
protected:
    testing::temp_dir dir;
};

TEST_F(CompareFile, BinaryFileComparesOverWhatItCoversAndALongerOneIsReported)
{
    bytes image(64, 0x00);
    std::string content(40, '\0');
    content[3] = 1;
    content[39] = 2;
    const auto file = dir.file("image.bin", content);

    const file_reference covered = read_reference(file, false, 64, false);
    ASSERT_TRUE(covered.read);
    EXPECT_FALSE(covered.longer);
    // A 40-byte file under a 64-byte capacity is read whole; the comparison covers only those 40
    // bytes.
    EXPECT_EQ(covered.bytes.size(), 40u);
    EXPECT_EQ(count_differences(image, covered.bytes), 2u);
    EXPECT_EQ(next_difference(image, covered.bytes, 0), 3u);
    EXPECT_EQ(next_difference(image, covered.bytes, 3), 39u);
    // next_difference looks after the given position and wraps to the first difference.
    EXPECT_EQ(next_difference(image, covered.bytes, 39), 3u) << "wraps to the first";

    const file_reference clipped = read_reference(file, false, 32, false);
    ASSERT_TRUE(clipped.read);
    EXPECT_TRUE(clipped.longer);
    // Clipped to 32 bytes, only the difference at 3 is left, and `longer` reports the rest.
    EXPECT_EQ(count_differences(image, clipped.bytes), 1u);

    image[3] = 1;
    image[39] = 2;
    EXPECT_EQ(count_differences(image, covered.bytes), 0u);
    EXPECT_EQ(next_difference(image, covered.bytes, 0), std::nullopt);
}

TEST_F(CompareFile, HexGapsCompareAsBlankAndDataPastTheCapacityIsReported)
{
    // 2 bytes at 0x0010 and, in segment 0001, one at 0x10000.
    const auto file = dir.file("image.hex",
                               ":020010001234A8\r\n"
                               ":020000040001F9\r\n"
                               ":0100000056A9\r\n"
                               ":00000001FF\r\n");
    bytes image(0x10000 + 16, 0xFF);
    const file_reference whole = read_reference(file, true, static_cast<std::uint32_t>(image.size()), false);
    ASSERT_TRUE(whole.read) << whole.error;
    // The length is the highest address plus one, 0x10000 + 1.
    EXPECT_EQ(whole.bytes.size(), 0x10001u);
    EXPECT_FALSE(whole.longer);
    // The image is all 0xFF and the gaps compare as blank, so only the three written bytes differ.
    EXPECT_EQ(count_differences(image, whole.bytes), 3u);

    const file_reference clipped = read_reference(file, true, 0x100, false);
    ASSERT_TRUE(clipped.read);
    EXPECT_TRUE(clipped.longer);
    EXPECT_EQ(clipped.bytes.size(), 0x100u);
    EXPECT_EQ(count_differences(image, clipped.bytes), 2u);
}

TEST_F(CompareFile, UnreadableFilesSayWhy)
{
    EXPECT_EQ(read_reference(dir / "missing.bin", false, 64, false).error, "The file cannot be opened or read");
    EXPECT_FALSE(read_reference(dir.file("empty.bin", ""), false, 64, false).read);
    const file_reference bad = read_reference(dir.file("bad.hex", ":0100000056A9\r\n:01XX\r\n"), true, 64, false);
    EXPECT_FALSE(bad.read);
    // HEX errors start with the line number, counted from 1.
    EXPECT_EQ(bad.error.rfind("HEX line 2: ", 0), 0u) << bad.error;
}

}  // namespace
}  // namespace vnt
