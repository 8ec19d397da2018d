// The tool's HEX files as other readers see them, and other writers' HEX
// files as the tool sees them: the tool's own reader, the main program's
// image reader, and objcopy and srec_cat when they are installed.
#include <gtest/gtest.h>

#include <string>

#include "combination/merge/image_reader.h"
#include "combination/merge/merge_job.h"
#include "core/tests/external_program.h"
#include "files/hex_reader.h"
#include "hex_text.h"
#include "scratch_dir.h"

namespace vnt::combination {
namespace {

using testing::scratch_dir;
using testing::varied_image;
using vnt::testing::installed;
using vnt::testing::run_program;

// The image the main program loads from a HEX file, up to its reported length.
image_bytes read_by_main_program(const std::string& path, std::size_t room)
{
    // The buffer is room bytes of 0xFF. room must exceed the image so that clipped stays false, so
    // callers pass 0x40000 for 0x30000 bytes and 0x30000 for 0x20123 bytes.
    image_bytes buffer(room, 0xFF);
    const hex_read_result read = read_hex_file(path, buffer);
    EXPECT_EQ(read.error, hex_error::none) << path;
    EXPECT_FALSE(read.clipped) << path;
    buffer.resize(read.length);
    return buffer;
}

image_bytes read_by_tool(const std::string& path)
{
    // by_content makes the tool recognise the file as HEX from its content alone, the window's
    // default.
    read_outcome read = read_input(path, input_type::by_content);
    EXPECT_EQ(read.failure, "");
    return std::move(read.image);
}

// A 64 KiB boot loader at 0 and a 128 KiB application at 0x10000, merged
// and saved as HEX.
class BootLoaderAndApplication : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The XOR with 0x5A makes application bytes differ from the boot loader bytes at the same
        // offsets. The expected merge is a plain concatenation because the application starts
        // right where the boot loader ends, so the fill byte never appears.
        const image_bytes boot = varied_image(0x10000);
        image_bytes application = varied_image(0x20000);
        for (auto& byte : application) {
            byte ^= 0x5A;
        }
        merged_ = boot;
        merged_.insert(merged_.end(), application.begin(), application.end());

        // The fields are given as typed: "10000" is hexadecimal, the boot loader's length.
        const merge_request request{dir_.write("boot.bin", boot),
                                    dir_.write("app.bin", application),
                                    "0",
                                    "10000",
                                    "FF",
                                    input_type::binary,
                                    input_type::binary};
        const prepared_merge merge = prepare_merge(request);
        ASSERT_FALSE(merge.refusal);
        ASSERT_EQ(merge.image, merged_);
        // The information style is only returned when the write succeeded.
        ASSERT_EQ(save_merge(merge.image, {hex_path_, output_format::hex}).style, box_style::information);
    }

    scratch_dir dir_;
    // dir_ is declared first, so it exists before this path is built. Reordering these members
    // would break that.
    const std::string hex_path_ = dir_.path("merged.hex");
    image_bytes merged_;
};

TEST_F(BootLoaderAndApplication, ToolReadsTheHexBackAsTheBinaryMerge) { EXPECT_EQ(read_by_tool(hex_path_), merged_); }

TEST_F(BootLoaderAndApplication, MainProgramLoadsTheHexAsTheBinaryMerge)
{
    EXPECT_EQ(read_by_main_program(hex_path_, 0x40000), merged_);
}

TEST_F(BootLoaderAndApplication, ObjcopyConvertsTheHexToTheBinaryMerge)
{
    if (!installed("objcopy")) {
        GTEST_SKIP() << "objcopy is not installed";
    }
    const std::string binary = dir_.path("objcopy.bin");
    // objcopy's binary output begins at the lowest address, 0, so it should equal the whole merge.
    ASSERT_TRUE(run_program({"objcopy", "-I", "ihex", "-O", "binary", hex_path_, binary}));
    EXPECT_EQ(dir_.read("objcopy.bin"), merged_);
}

TEST(LongHexRecords, BothReadersTakeRecordsOf255Bytes)
{
    const scratch_dir dir;
    // 0x20123 bytes span three 64 KiB segments. hex_file_text cuts a 255-byte record short at each
    // boundary.
    const image_bytes image = varied_image(0x20123);
    const std::string path = dir.write("long.hex", testing::hex_file_text(image, 255));
    EXPECT_EQ(read_by_tool(path), image);
    EXPECT_EQ(read_by_main_program(path, 0x30000), image);
}

TEST(LongHexRecords, BothReadersTakeSrecCatOutputWith255ByteRecords)
{
    if (!installed("srec_cat")) {
        GTEST_SKIP() << "srec_cat is not installed";
    }
    const scratch_dir dir;
    const image_bytes image = varied_image(0x20123);
    const std::string hex = dir.path("srec_cat.hex");
    ASSERT_TRUE(run_program(
        {"srec_cat", dir.write("in.bin", image), "-binary", "-o", hex, "-intel", "-output_block_size", "255"}));
    // A count field of FF shows that srec_cat really wrote 255-byte records, so the readers are
    // tested on them.
    ASSERT_NE(dir.read_text("srec_cat.hex").find(":FF"), std::string::npos);
    EXPECT_EQ(read_by_tool(hex), image);
    EXPECT_EQ(read_by_main_program(hex, 0x30000), image);
}

}  // namespace
}  // namespace vnt::combination
