/*
 * Checks write_hex_file by writing generated images to a temporary folder and reading the Intel
 * HEX text back. lines_of splits the text at CR LF so records can be compared one by one, and
 * counting_image makes byte i equal i modulo 256 so data fields are predictable. Further tests
 * check the exact byte count, a round trip through read_hex_file, and a zero result when the file
 * cannot be created.
 */
#include "files/hex_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "files/hex_reader.h"
#include "temp_dir.h"

namespace vnt {
namespace {

std::vector<std::uint8_t> counting_image(std::size_t size)
{
    std::vector<std::uint8_t> image(size);
    for (std::size_t i = 0; i < size; ++i) {
        image[i] = static_cast<std::uint8_t>(i);
    }
    return image;
}

// Splits at CR LF; a tail without one is kept with a marker appended, so a missing terminator
// shows as a mismatching line instead of vanishing.
std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        const auto end = text.find("\r\n", at);
        if (end == std::string::npos) {
            lines.push_back(text.substr(at) + "<no CR LF>");
            break;
        }
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

TEST(HexWriter, WritesAnImageCrossingA64KiBBoundaryByteForByte)
{
    const testing::temp_dir dir;
    const auto image = counting_image(65536 + 32);
    ASSERT_EQ(write_hex_file(dir / "out.hex", image), image.size());

    const std::string text = testing::read_all(dir / "out.hex");
    const auto lines = lines_of(text);
    // One segment-0 address record, 4096 sixteen-byte records for 64 KiB, one segment-1 record,
    // two records for the last 32 bytes, and the end record.
    ASSERT_EQ(lines.size(), 1 + 4096 + 1 + 2 + 1u);
    EXPECT_EQ(lines[0], ":020000040000FA");
    EXPECT_EQ(lines[1], ":10000000000102030405060708090A0B0C0D0E0F78");
    // Checksum: 0x10+0xFF+0xF0+0x00 plus 0xF0..0xFF gives 0x1177, and the two's complement of 0x77
    // is 0x89.
    EXPECT_EQ(lines[4096], ":10FFF000F0F1F2F3F4F5F6F7F8F9FAFBFCFDFEFF89");
    EXPECT_EQ(lines[4097], ":020000040001F9");
    EXPECT_EQ(lines[4098], ":10000000000102030405060708090A0B0C0D0E0F78");
    EXPECT_EQ(lines[4099], ":10001000101112131415161718191A1B1C1D1E1F68");
    EXPECT_EQ(lines[4100], ":00000001FF");
    // A 04 record is 15 characters, a full data record 43 and the end record 11, each plus 2 for
    // CR LF.
    EXPECT_EQ(text.size(), 17 + 4098 * 45 + 17 + 13u);  // CR LF after every line, nothing else
}

TEST(HexWriter, NoExtendedRecordAtTheFinalBoundaryAndAPartialLastRecord)
{
    const testing::temp_dir dir;
    const auto full = counting_image(65536);
    write_hex_file(dir / "64k.hex", full);
    const auto lines = lines_of(testing::read_all(dir / "64k.hex"));
    // Characters 7 and 8 hold the record type; an image ending exactly at 0x10000 gets no
    // segment-1 record.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const auto& l) { return l.substr(7, 2) == "04"; }), 1);
    EXPECT_EQ(lines.back(), ":00000001FF");

    const auto odd = counting_image(0x25);
    ASSERT_EQ(write_hex_file(dir / "odd.hex", odd), 0x25u);
    const auto odd_lines = lines_of(testing::read_all(dir / "odd.hex"));
    EXPECT_EQ(odd_lines[3], ":05002000202122232431");
}

TEST(HexWriter, WhatIsWrittenReadsBackTheSame)
{
    const testing::temp_dir dir;
    std::vector<std::uint8_t> image(3 * 65536 + 48);
    for (std::size_t i = 0; i < image.size(); ++i) {
        // The i >> 16 term makes each segment differ, so data filed under a wrong segment address
        // would not match.
        image[i] = static_cast<std::uint8_t>(i * 31 + (i >> 16));
    }
    ASSERT_NE(write_hex_file(dir / "r.hex", image), 0u);
    std::vector<std::uint8_t> back(image.size() + 16, 0xFF);
    const auto r = read_hex_file(dir / "r.hex", back);
    EXPECT_EQ(r.error, hex_error::none);
    EXPECT_EQ(r.length, image.size());
    EXPECT_TRUE(std::equal(image.begin(), image.end(), back.begin()));
}

TEST(HexWriter, AFileThatCannotBeCreatedGivesZero)
{
    const testing::temp_dir dir;
    const auto image = counting_image(16);
    // The parent folders don't exist, so the writer returns 0 instead of a byte count.
    EXPECT_EQ(write_hex_file(dir / "no" / "such" / "dir.hex", image), 0u);
}

}  // namespace
}  // namespace vnt
