/*
 * Tests parse_hex_image and looks_like_hex against HEX text built by hand and by the writer. One
 * table gives good inputs with their expected images. A list gives bad inputs with the problem
 * text, which names the line. One test reads back a full 64 KiB image from the writer, and another
 * checks sniffing of the first line.
 */
#include "combination/merge/hex_image_parser.h"

#include <gtest/gtest.h>

#include <numeric>

#include "combination/merge/hex_records.h"
#include "hex_text.h"

namespace vnt::combination {
namespace {

struct parse_case {
    const char* name;
    std::string text;
    image_bytes expected;
};

// The values wrap after 255 because the elements are bytes.
image_bytes ascending(std::size_t length, std::uint8_t first = 0)
{
    image_bytes bytes(length);
    std::iota(bytes.begin(), bytes.end(), first);
    return bytes;
}

// The data records of bytes at a 16-bit address, as the writer makes them.
std::string records_at(std::uint16_t address, const image_bytes& bytes)
{
    // Zeros pad the image up to address because append_hex_records takes offsets into the image.
    // Only bytes from address on are formatted, so the records start at that address.
    image_bytes placed(address, 0);
    placed.insert(placed.end(), bytes.begin(), bytes.end());
    std::string text;
    append_hex_records(placed, address, placed.size(), text);
    return text;
}

image_bytes concat(image_bytes a, const image_bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

using testing::hex_record;

// A type 04 record carries the upper 16 bits of the address, high byte first.
std::string linear(std::uint16_t upper)
{
    const std::uint8_t value[] = {static_cast<std::uint8_t>(upper >> 8), static_cast<std::uint8_t>(upper)};
    return hex_record(0x04, 0, value);
}

// A type 02 record carries a paragraph number, so 0x1000 places the following data at 0x10000 plus
// their address.
std::string segment(std::uint16_t paragraph)
{
    const std::uint8_t value[] = {static_cast<std::uint8_t>(paragraph >> 8), static_cast<std::uint8_t>(paragraph)};
    return hex_record(0x02, 0, value);
}

std::string data(std::uint16_t address, const image_bytes& bytes) { return hex_record(0x00, address, bytes); }

// length bytes of 0xFF with the given bytes at their offsets.
image_bytes blank_with(std::size_t length, std::initializer_list<std::pair<std::size_t, std::uint8_t>> bytes)
{
    image_bytes image(length, 0xFF);
    for (const auto& [offset, value] : bytes) {
        image[offset] = value;
    }
    return image;
}

// gtest prints each parameter by its name instead of dumping the text and bytes.
void PrintTo(const parse_case& c, std::ostream* out) { *out << c.name; }

class MergeHexInput : public ::testing::TestWithParam<parse_case> {};

// Every case expects the image to begin at the lowest data address. For example, OnlyHighData puts
// data at 0x8000 and expects it at index 0.
TEST_P(MergeHexInput, BuildsImageFromLowestDataAddress)
{
    const hex_parse_result result = parse_hex_image(GetParam().text);
    EXPECT_EQ(result.problem, "");
    EXPECT_EQ(result.image, GetParam().expected);
}

// LinearReplacesSegmentBase places 1 at 0x10 and 2 at 0x10000, giving 0x10000 - 0x10 + 1 = 0xFFF1
// bytes. The zero-count type 02 record resets the base to 0. ImageStartsAtItsLowest32BitAddress
// ends exactly at 2^32. RecordRunsPastFFFF runs on to 0x10001 without wrapping. A record shorter
// than its count is padded with zeros. Bad checksums and type 05 are ignored. An empty data record
// does not lower the image start.
INSTANTIATE_TEST_SUITE_P(
    Records, MergeHexInput,
    ::testing::Values(
        parse_case{"OnlyHighData", records_at(0x8000, ascending(256)) + ":00000001FF\n", ascending(256)},
        parse_case{"DataAcross8000KeepsOrder",
                   records_at(0x8000, ascending(16, 0x80)) + records_at(0x7FF0, ascending(16, 0x70)),
                   concat(ascending(16, 0x70), ascending(16, 0x80))},
        parse_case{"GapIsFF", ":0200100001027B\r\n:02001400030461\r\n", {1, 2, 0xFF, 0xFF, 3, 4}},
        parse_case{"ShortRecordPaddedWithZero", ":04000000AABB\n:02000400C", {0xAA, 0xBB, 0, 0, 0, 0}},
        parse_case{"ChecksumsAndOtherTypesIgnored",
                   "junk line\n  :020000040800F2  \n:03000000010203FF\n:0400000512345678E3\n",
                   {1, 2, 3}},
        parse_case{"EndRecordStopsReading", ":0100000011EE\n:00000001FF\n:01000100220C\n", {0x11}},
        parse_case{"CarriageReturnOnlyLines", ":0100000011EE\r:0100010022DC\r", {0x11, 0x22}},
        parse_case{"RecordRunsPastFFFF", ":04FFFE00A1A2A3A4FF", {0xA1, 0xA2, 0xA3, 0xA4}},
        parse_case{"LinearAddressesPlaceDataInAnyOrder",
                   linear(0x0001) + data(0x0010, {1, 2}) + linear(0x0000) + data(0x0000, {3}),
                   blank_with(0x10012, {{0, 3}, {0x10010, 1}, {0x10011, 2}})},
        parse_case{"SegmentAddressesAndCountZeroReset",
                   segment(0x1000) + data(0x0002, {0xAA}) + ":00000002FE\r\n" + data(0x0000, {0xBB}),
                   blank_with(0x10003, {{0, 0xBB}, {0x10002, 0xAA}})},
        parse_case{"LinearReplacesSegmentBase", segment(0x0001) + data(0, {1}) + linear(0x0001) + data(0, {2}),
                   blank_with(0xFFF1, {{0, 1}, {0xFFF0, 2}})},
        parse_case{"ImageStartsAtItsLowest32BitAddress", linear(0xFFFF) + data(0xFFFD, {1, 2, 3}), {1, 2, 3}},
        parse_case{"EmptyRecordBelowTheData", linear(0x0001) + data(0, {7}) + linear(0) + ":00000000\n", {7}},
        parse_case{"NoDataRecords", ":020000040800F2\n:00000001FF\n", {}}, parse_case{"EmptyText", "", {}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// Lines are counted from 1, blank lines included. ":0100000400FB" is a type 04 record carrying one
// byte. The last two cases span 0x20000001 bytes and 2^32 bytes, both past 512 MiB. Every problem
// leaves the image empty.
TEST(MergeHexInputProblems, NamesTheBadLine)
{
    const std::pair<std::string, std::string> cases[] = {
        {":0100000011EE\n:0100", "第 2 行记录格式错误"},
        {"\n\n:01000000ZZ00", "第 3 行记录格式错误"},
        {":0G00000011EE", "第 1 行记录格式错误"},
        {":01000000 1EE", "第 1 行记录格式错误"},
        {":0100000400FB", "第 1 行记录格式错误"},
        {":0100000011EE\n:020000040G01F9", "第 2 行记录格式错误"},
        {data(0, {1}) + linear(0x2000) + data(0, {2}), "数据地址跨度超过 512 MiB"},
        {linear(0xFFFF) + data(0xFFFF, {1}) + linear(0) + data(0, {2}), "数据地址跨度超过 512 MiB"},
    };
    for (const auto& [text, problem] : cases) {
        const hex_parse_result result = parse_hex_image(text);
        EXPECT_EQ(result.problem, problem) << text;
        EXPECT_TRUE(result.image.empty()) << text;
    }
}

// Exactly 64 KiB needs no extended address record, so this checks the writer's plain records end
// to end.
TEST(MergeHexInput, ReadsBackAFull64KiBImageFromTheWriter)
{
    image_bytes image(0x10000);
    std::iota(image.begin(), image.end(), std::uint8_t{7});
    std::string text;
    append_hex_records(image, 0, image.size(), text);
    text += hex_end_record;
    EXPECT_EQ(parse_hex_image(text).image, image);
}

// As these cases show, the first line must begin, after leading blanks, with ':' and at least ten
// hex digits of either case. Nine digits, a non-digit, a record on the second line, a
// binary-looking header or empty text all fail.
TEST(MergeHexSniffing, NeedsARecordStartOnTheFirstLine)
{
    const std::pair<std::string_view, bool> cases[] = {
        {":100000000", false},
        {":1000000000", true},
        {" \t:0a0B0C0D0E0F\r\n", true},
        {":1G000000000", false},
        {"\n:10000000000", false},
        {"\x7F"
         "ELF:10000000000",
         false},
        {"", false},
    };
    for (const auto& [content, expected] : cases) {
        EXPECT_EQ(looks_like_hex(content), expected) << content;
    }
}

}  // namespace
}  // namespace vnt::combination
