/*
 * Runs prepare_merge, read_input and save_merge on real files in a scratch folder. It checks how
 * inputs are placed over the fill, how each input type reads a file, the exact box style and text
 * of each refusal, an allocation failure, and the notices and bytes from saving. The fixture
 * writes its input files again for every test, and request() turns bare names into paths inside
 * that folder.
 */
#include "combination/merge/merge_job.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <new>

#include "combination/merge/hex_records.h"
#include "scratch_dir.h"

namespace vnt::combination {
namespace {

using testing::scratch_dir;

// A stretch of one repeated byte, used to spell expected images compactly.
struct run {
    std::size_t length;
    std::uint8_t value;
};

// Concatenates the runs in order; {{0x100, 0xA1}, {0xF00, 0xFF}} gives 0x1000 bytes.
image_bytes runs(std::initializer_list<run> parts)
{
    image_bytes bytes;
    for (const run& part : parts) {
        bytes.insert(bytes.end(), part.length, part.value);
    }
    return bytes;
}

// Pads the data in front with `address` zero bytes so each data byte's offset equals its address,
// asks append_hex_records for the part from `address` on, then appends the end record.
std::string hex_text_at(std::uint16_t address, const image_bytes& data)
{
    image_bytes placed(address, 0);
    placed.insert(placed.end(), data.begin(), data.end());
    std::string text;
    append_hex_records(placed, address, placed.size(), text);
    return text + std::string(hex_end_record);
}

// Expands each five-character {dir} placeholder to the scratch folder, restarting the search after
// every replacement, so expected texts can name real paths.
std::string replace_dir(std::string text, const std::string& dir)
{
    for (auto at = text.find("{dir}"); at != std::string::npos; at = text.find("{dir}")) {
        text.replace(at, 5, dir);
    }
    return text;
}

// Input files shared by the cases: two 256-byte binaries, a HEX file whose
// 256 bytes lie at 0x8000, an empty file, a broken HEX file, a HEX file
// spanning more than 512 MiB and a folder.
class MergeFiles : public ::testing::Test {
protected:
    MergeFiles()
    {
        dir_.write("a.bin", runs({{0x100, 0xA1}}));
        dir_.write("b.bin", runs({{0x100, 0xB2}}));
        dir_.write("high.hex", hex_text_at(0x8000, runs({{0x100, 0xC3}})));
        // Zero bytes long, for the 文件为空 refusal.
        dir_.write("empty.bin", std::string());
        dir_.write("bad.hex", ":0100000011EE\n:01000100ZZ00\n");
        dir_.write("wide.hex", ":0100000011EE\n:020000042000DA\n:0100000022DD\n");
        // A folder, so reading it as a binary fails with the system's Is a directory error.
        std::filesystem::create_directory(dir_.path("folder"));
    }

    // Leaves both input types at their defaults. An empty name stays empty instead of becoming the
    // scratch folder's own path, so the choose-two-files refusal can be reached.
    merge_request request(std::string_view file1, std::string_view file2, std::string start1, std::string start2,
                          std::string fill = "FF") const
    {
        return {file1.empty() ? std::string(file1) : dir_.path(file1),
                file2.empty() ? std::string(file2) : dir_.path(file2), std::move(start1), std::move(start2),
                std::move(fill)};
    }

    scratch_dir dir_;
};

TEST_F(MergeFiles, PlacesBothInputsOverTheFill)
{
    struct merge_case {
        const char* what;
        merge_request fields;
        image_bytes expected;
    };
    // Traces: with starts 0 and 80, b.bin overwrites a.bin from 0x80, leaving 0x80 bytes of A1
    // then 0x100 of B2. With both starts at 1000, a.bin is wholly covered and 0x1000 fill bytes
    // precede b.bin. high.hex at start 0 puts its 0x100 data bytes at offset 0, although its
    // records address 0x8000.
    const merge_case cases[] = {
        {"gap between the files is filled", request("a.bin", "b.bin", "0", "1000"),
         runs({{0x100, 0xA1}, {0xF00, 0xFF}, {0x100, 0xB2}})},
        {"second file wins where they overlap", request("a.bin", "b.bin", "0", "80"),
         runs({{0x80, 0xA1}, {0x100, 0xB2}})},
        {"image starts at offset 0 whatever the starts", request("a.bin", "b.bin", "1000", "1000"),
         runs({{0x1000, 0xFF}, {0x100, 0xB2}})},
        {"HEX data lands at its start, not its address", request("high.hex", "a.bin", "0", "100", "00"),
         runs({{0x100, 0xC3}, {0x100, 0xA1}})},
        {"empty fill field means FF", request("a.bin", "b.bin", " 0 ", "200", " "),
         runs({{0x100, 0xA1}, {0x100, 0xFF}, {0x100, 0xB2}})},
        {"fill byte as typed", request("b.bin", "a.bin", "10", "0", "5a"), runs({{0x100, 0xA1}, {0x10, 0xB2}})},
    };
    for (const merge_case& c : cases) {
        const prepared_merge merged = prepare_merge(c.fields);
        // gtest evaluates the streamed message only when the expectation fails, which is exactly
        // when refusal is set, so the dereference happens only then.
        EXPECT_FALSE(merged.refusal) << c.what << ": " << merged.refusal->text;
        EXPECT_EQ(merged.image, c.expected) << c.what;
    }
}

// binary returns the file's bytes verbatim even for HEX text, by_content reads high.hex as HEX but
// a.bin as binary, and a forced hex read of a file with no records gives an empty image.
TEST_F(MergeFiles, InputTypeDecidesHowAFileIsRead)
{
    const std::string hex_text = dir_.read_text("high.hex");
    const image_bytes hex_data = runs({{0x100, 0xC3}});
    const struct {
        const char* file;
        input_type type;
        image_bytes expected;
    } cases[] = {
        {"high.hex", input_type::binary, image_bytes(hex_text.begin(), hex_text.end())},
        {"high.hex", input_type::hex, hex_data},
        {"high.hex", input_type::by_content, hex_data},
        {"a.bin", input_type::by_content, runs({{0x100, 0xA1}})},
        {"a.bin", input_type::hex, {}},  // no records: an empty image, not an error
    };
    for (const auto& c : cases) {
        const read_outcome read = read_input(dir_.path(c.file), c.type);
        EXPECT_EQ(read.failure, "") << c.file;
        EXPECT_EQ(read.image, c.expected) << c.file << " as " << static_cast<int>(c.type);
    }
}

TEST_F(MergeFiles, RefusesWithTheRightBox)
{
    struct refusal_case {
        merge_request fields;
        box_style style;
        std::string text;
    };
    // Forcing type1 to hex makes the missing-file message say HEX rather than BIN.
    merge_request missing_hex = request("missing.hex", "a.bin", "0", "0");
    missing_hex.type1 = input_type::hex;
    // Order shown: an empty path is reported before a bad address, and a read failure
    // (missing.bin) before a bad fill byte. Field problems get warnings and file problems get
    // errors. Each read error names the path and gives the reason on a second line.
    const refusal_case cases[] = {
        {request("", "b.bin", "xyz", "0"), box_style::warning, "请先选择两个 bin 文件"},
        {request("a.bin", "b.bin", "xyz", "0"), box_style::warning,
         "地址格式错误，请输入十六进制数（例如: 0, 1000, 1A2F）"},
        {request("a.bin", "b.bin", "0", ""), box_style::warning,
         "地址格式错误，请输入十六进制数（例如: 0, 1000, 1A2F）"},
        {request("a.bin", "b.bin", "0", "80000000"), box_style::warning,
         "地址格式错误，请输入十六进制数（例如: 0, 1000, 1A2F）"},
        {request("a.bin", "b.bin", "0", "0", "1FF"), box_style::warning,
         "填充字节格式错误，请输入有效的十六进制数（例如: 0, 1A, FF）"},
        {request("missing.bin", "b.bin", "0", "0", "1FF"), box_style::error,
         "读取BIN文件失败: {dir}/missing.bin\nNo such file or directory"},
        {missing_hex, box_style::error, "读取HEX文件失败: {dir}/missing.hex\nNo such file or directory"},
        {request("a.bin", "empty.bin", "0", "0"), box_style::error, "读取BIN文件失败: {dir}/empty.bin\n文件为空"},
        {request("a.bin", "bad.hex", "0", "0"), box_style::error,
         "读取HEX文件失败: {dir}/bad.hex\n第 2 行记录格式错误"},
        {request("a.bin", "wide.hex", "0", "0"), box_style::error,
         "读取HEX文件失败: {dir}/wide.hex\n数据地址跨度超过 512 MiB"},
        {request("folder", "a.bin", "0", "0"), box_style::error, "读取BIN文件失败: {dir}/folder\nIs a directory"},
    };
    for (const refusal_case& c : cases) {
        const prepared_merge merged = prepare_merge(c.fields);
        ASSERT_TRUE(merged.refusal) << c.text;
        EXPECT_EQ(merged.refusal->style, c.style) << c.text;
        EXPECT_EQ(merged.refusal->text, replace_dir(c.text, dir_.root().string()));
        // A refusal never comes with a partial image.
        EXPECT_TRUE(merged.image.empty());
    }
}

TEST_F(MergeFiles, UnallocatableImageGetsAnErrorBox)
{
    // The injected allocator throws to simulate exhaustion. b.bin's 0x100 bytes at 0x7FFFFF00 need
    // an image of 0x80000000 = 2147483648 bytes, the number in the message.
    const auto no_memory = [](std::size_t, std::uint8_t) -> image_bytes { throw std::bad_alloc(); };
    const prepared_merge merged = prepare_merge(request("a.bin", "b.bin", "0", "7FFFFF00"), no_memory);
    ASSERT_TRUE(merged.refusal);
    EXPECT_EQ(merged.refusal->style, box_style::error);
    EXPECT_EQ(merged.refusal->text, "合并失败: 内存不足，无法分配合并缓冲区: 2147483648 字节");
}

TEST(SaveMerge, ReportsSizeAndPathOrTheSystemError)
{
    const scratch_dir dir;
    const image_bytes image{1, 2, 3};
    const std::string bin = dir.path("out.bin");
    const std::string hex = dir.path("out.hex");

    // Binary notices say 文件大小 and HEX notices 数据大小; both count image bytes, not bytes written.
    const notice binary = save_merge(image, {bin, output_format::binary});
    EXPECT_EQ(binary.style, box_style::information);
    EXPECT_EQ(binary.text, "合并完成！\n文件大小: 3 字节\n保存路径: " + bin);
    EXPECT_EQ(dir.read("out.bin"), image);

    const notice hex_saved = save_merge(image, {hex, output_format::hex});
    EXPECT_EQ(hex_saved.text, "合并完成！\n数据大小: 3 字节\n保存路径: " + hex);
    // HEX output ends each line with CRLF and finishes with the end record.
    EXPECT_EQ(dir.read_text("out.hex"), ":03000000010203F7\r\n:00000001FF\r\n");

    // A path inside a missing folder makes both formats fail with the system's open error, and the
    // message names BIN or HEX.
    const std::string nowhere = dir.path("none/out.hex");
    const notice failed = save_merge(image, {nowhere, output_format::hex});
    EXPECT_EQ(failed.style, box_style::error);
    EXPECT_EQ(failed.text, "保存HEX文件失败: " + nowhere + "\nNo such file or directory");
    EXPECT_EQ(save_merge(image, {nowhere, output_format::binary}).text,
              "保存BIN文件失败: " + nowhere + "\nNo such file or directory");
}

}  // namespace
}  // namespace vnt::combination
