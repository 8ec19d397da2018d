/*
 * Tests both image writers. HEX text is compared exactly with the independent formatter for small,
 * empty and multi-segment images. A binary write must fully replace a longer file. Failures must
 * name the path and errno or refusal and leave the old file as the only file in the folder.
 */
#include "combination/merge/image_writer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "core/tests/file_size_limit.h"
#include "hex_text.h"
#include "scratch_dir.h"

namespace vnt::combination {
namespace {

using testing::hex_file_text;
using testing::scratch_dir;
using testing::varied_image;

TEST(MergeHexOutput, WritesOneRecordAndTheEndRecord)
{
    const scratch_dir dir;
    ASSERT_EQ(write_hex_image(dir.path("three.hex"), image_bytes{1, 2, 3}), std::nullopt);
    // The checksum is 0x100 - (3 + 1 + 2 + 3) = 0xF7.
    EXPECT_EQ(dir.read_text("three.hex"), ":03000000010203F7\r\n:00000001FF\r\n");
}

TEST(MergeHexOutput, EmptyImageGivesOnlyTheEndRecord)
{
    const scratch_dir dir;
    ASSERT_EQ(write_hex_image(dir.path("empty.hex"), {}), std::nullopt);
    EXPECT_EQ(dir.read_text("empty.hex"), ":00000001FF\r\n");
}

// Up to 64 KiB the output is 16-byte records addressed by their offset and
// nothing else; above that, each further segment starts with its extended
// linear address record.
TEST(MergeHexOutput, WritesSixteenByteRecordsAndASegmentRecordAbove64KiB)
{
    const scratch_dir dir;
    // 0xFFF5 ends in the middle of a record. 0x10000 exactly fills the first segment with no type
    // 04 record. 0x10005 and 0x30000 need them.
    for (const std::size_t size : {1u, 17u, 0x8000u, 0xFFF5u, 0x10000u, 0x10005u, 0x30000u}) {
        const image_bytes image = varied_image(size);
        ASSERT_EQ(write_hex_image(dir.path("out.hex"), image), std::nullopt);
        const std::string text = dir.read_text("out.hex");
        EXPECT_TRUE(text == hex_file_text(image, 16)) << size;  // not EXPECT_EQ: no diff of megabytes
        EXPECT_EQ(text.find(":02000004") != std::string::npos, size > 0x10000) << size;
    }
}

TEST(MergeHexOutput, SegmentRecordComesBeforeTheFirstRecordAbove64KiB)
{
    const scratch_dir dir;
    image_bytes image(0x10005, 0xFF);
    image[0x0FF0] = 0xAB;
    ASSERT_EQ(write_hex_image(dir.path("big.hex"), image), std::nullopt);
    const std::string text = dir.read_text("big.hex");

    // The lines are 0x1000 records for the first 64 KiB, one type 04 record, one 5-byte record and
    // the end record.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 0x1000 + 1 + 1 + 1);
    // 0x0FF0 begins a 16-byte record, so 0xAB leads it. The checksum is 0x10 + 0x0F + 0xF0 + 0xAB
    // + 15 × 0xFF = 0x10AB, and 0x100 - 0xAB = 0x55.
    EXPECT_NE(text.find("\r\n:100FF000ABFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF55\r\n"), std::string::npos);
    EXPECT_TRUE(
        text.ends_with(":10FFF000FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF11\r\n"
                       ":020000040001F9\r\n"
                       ":05000000FFFFFFFFFF00\r\n"
                       ":00000001FF\r\n"))
        << text.substr(text.size() - 90);
}

TEST(MergeBinaryOutput, ReplacesALongerFileWithExactlyTheImage)
{
    const scratch_dir dir;
    dir.write("out.bin", std::string(100, 'x'));
    ASSERT_EQ(write_binary_image(dir.path("out.bin"), image_bytes{9, 8, 7}), std::nullopt);
    EXPECT_EQ(dir.read("out.bin"), (image_bytes{9, 8, 7}));
}

TEST(MergeOutputErrors, NameTheFileAndTheReasonAndLeaveTheOldFile)
{
    const scratch_dir dir;
    const std::string nowhere = dir.path("no/such/folder/out");
    // A missing folder gives ENOENT from either writer.
    EXPECT_EQ(write_binary_image(nowhere, image_bytes{1}), (save_failure{nowhere, ENOENT}));
    EXPECT_EQ(write_hex_image(nowhere, image_bytes{1}), (save_failure{nowhere, ENOENT}));
    // A device is no file to replace: it stays the device it is.
    EXPECT_EQ(write_binary_image("/dev/full", image_bytes{1}), (save_failure{"/dev/full", 0, refused_target::device}));
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));

    const std::string out = dir.path("out.bin");
    // The image is 64 KiB, well past the 4096-byte limit in either format.
    const image_bytes image(1 << 16, 0x11);
    for (const auto how : vnt::testing::broken_saves) {
        for (const bool hex : {false, true}) {
            dir.write("out.bin", "old");
            const int status = vnt::testing::save_past_limit(
                how, 4096, [&] { return !(hex ? write_hex_image(out, image) : write_binary_image(out, image)); });
            EXPECT_EQ(status, vnt::testing::broken_status(how)) << vnt::testing::name_of(how) << hex;
            EXPECT_EQ(dir.read_text("out.bin"), "old") << vnt::testing::name_of(how) << hex;
            // One entry in the folder means no partly written file is left beside "out.bin".
            EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.root()), {}), 1);
        }
    }
}

}  // namespace
}  // namespace vnt::combination
