/*
 * Tests the Intel HEX reader. hex_parser takes text through feed calls and writes into a span, and
 * finish reports the length, error, error line, clipping, extent and whether an end record was
 * seen. Each parse writes into a guarded_image whose guard bytes must stay 0xFF, so any write
 * outside the span shows up. Table cases cover addressing and each error kind, the limit tests
 * cover record and line lengths, digit ranges, clipping, the data extent and independence from
 * chunking, and the last tests cover format detection and read_hex_file.
 */
#include "files/hex_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "temp_dir.h"

namespace vnt {
namespace {

constexpr std::size_t image_size = 0x20000;
constexpr std::size_t guard = 64;

// An image with guard bytes on both sides that a reader must never touch.
struct guarded_image {
    // Everything starts as 0xFF, so a byte nothing wrote reads blank both in the image and in the
    // guards.
    std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(image_size + 2 * guard, 0xFF);
    std::span<std::uint8_t> image() { return std::span(bytes).subspan(guard, image_size); }
    bool guards_intact() const
    {
        const auto blank = [](std::uint8_t b) { return b == 0xFF; };
        return std::all_of(bytes.begin(), bytes.begin() + guard, blank) &&
               std::all_of(bytes.end() - guard, bytes.end(), blank);
    }
    std::uint8_t at(std::size_t address) const { return bytes[guard + address]; }
};

hex_read_result parse(std::string_view text, guarded_image& target)
{
    hex_parser parser(target.image());
    parser.feed(text);
    // The whole text goes in one feed; the chunking test compares against this.
    return parser.finish();
}

struct hex_case {
    const char* name;
    std::string_view text;
    std::uint32_t length;
    hex_error error;
    // 0 when there is no error.
    std::size_t error_line;
    // Checked on failures too, where 0xFF shows that nothing landed there.
    std::size_t first_address;  // where the first data byte must land
    std::uint8_t first_byte;
};

const hex_case cases[] = {
    {"LinearSegmentCrLf", ":020000040001F9\r\n:040010001122334442\r\n:00000001FF\r\n", 65556, hex_error::none, 0, 65552,
     0x11},
    {"LinearSegmentLfOnly", ":020000040001F9\n:040010001122334442\n:00000001FF\n", 65556, hex_error::none, 0, 65552,
     0x11},
    {"LowerCaseDigits", ":020000040001f9\n:04001000aabbccddde\n", 65556, hex_error::none, 0, 65552, 0xAA},
    {"ExtendedSegment", ":020000021000EC\r\n:02000000AABB99\r\n:00000001FF\r\n", 65538, hex_error::none, 0, 65536,
     0xAA},
    {"SegmentAndLinearBasesAddUp", ":020000040001F9\n:020000020100FB\n:01000000AA55\n", 0x11001, hex_error::none, 0,
     0x11000, 0xAA},
    {"CountZeroResetsBase", ":020000040001F9\n:00000004FC\n:03010000010203F6\n", 259, hex_error::none, 0, 256, 1},
    {"NoEndRecordLastLineUnterminated", ":03010000010203F6", 259, hex_error::none, 0, 256, 1},
    {"DataAfterEndIgnored", ":03010000010203F6\n:00000001FF\n:020000040001F9\n:02000000AABB99\n", 259, hex_error::none,
     0, 256, 1},
    {"LengthFromTheHighestRecordWhereverItStands",
     ":020000040001F9\n:02000000AABB99\n:020000040000FA\n:03010000010203F6\n", 65538, hex_error::none, 0, 65536, 0xAA},
    {"CrOnly", ":020000040001F9\r:040010001122334442\r:00000001FF\r", 65556, hex_error::none, 0, 65552, 0x11},
    {"MixedLineEnds", ":020000040001F9\r:040010001122334442\n:00000001FF\r\n", 65556, hex_error::none, 0, 65552, 0x11},
    {"BlankLinesAndOtherTypesIgnored", "\r\n:0400000500000100F6\n\n:03010000010203F6\n", 259, hex_error::none, 0, 256,
     1},
    {"RecordCrossingA64KiBAddress", ":04FFFE0001020304F5\n", 65538, hex_error::none, 0, 65534, 1},
    {"MissingColon", "\r\n03010000010203F6\n", 0, hex_error::missing_colon, 2, 256, 0xFF},
    {"BadDigitInData", ":0301000001G203F6\n", 0, hex_error::bad_digit, 1, 256, 0xFF},
    {"BadDigitInCount", ":x301000001020300\n", 0, hex_error::bad_digit, 1, 256, 0xFF},
    {"ShortRecord", ":0401000001020304\n", 0, hex_error::short_record, 1, 256, 0xFF},
    {"ColonOnly", ":\n", 0, hex_error::short_record, 1, 256, 0xFF},
    // The CR LF where the record's count says it should end belongs to the next line.
    {"ShortRecordBeforeACrLfLine", ":01000000\n:00\r\n", 0, hex_error::short_record, 1, 0, 0xFF},
    {"SegmentWithOneByte", ":0100000400FB\n", 0, hex_error::short_record, 1, 0, 0xFF},
    {"WrongChecksum", ":03010000010203F6\r\n:03010300040506E0\r\n", 0, hex_error::bad_checksum, 2, 256, 1},
    {"WrongChecksumAfterCrOnlyLines", ":03010000010203F6\r\r:03010300040506E0\r", 0, hex_error::bad_checksum, 3, 256,
     1},
    {"TwoRecordsOnALine", ":03010000010203F6:00000001FF\r\n", 0, hex_error::text_after_record, 1, 256, 0xFF},
    {"SpaceAfterTheChecksum", ":03010000010203F6 \n", 0, hex_error::text_after_record, 1, 256, 0xFF},
    {"EmptyDataRecordsWriteNothing", ":00020000FE\n:03010000010203F6\n", 259, hex_error::none, 0, 256, 1},
    {"EmptyFile", "", 0, hex_error::no_data, 0, 0, 0xFF},
    {"EndRecordOnly", ":00000001FF\r\n", 0, hex_error::no_data, 0, 0, 0xFF},
    {"BaseWithoutData", ":020000040001F9\n", 0, hex_error::no_data, 0, 0, 0xFF},
    {"OnlyEmptyDataRecordAtZero", ":0000000000\n:00000001FF\n", 0, hex_error::no_data, 0, 0, 0xFF},
};

class HexReader : public ::testing::TestWithParam<hex_case> {};

TEST_P(HexReader, ReadsOrRejects)
{
    const hex_case& c = GetParam();
    guarded_image target;
    const hex_read_result r = parse(c.text, target);
    EXPECT_EQ(r.error, c.error);
    EXPECT_EQ(r.error_line, c.error_line);
    EXPECT_EQ(r.length, c.length);
    EXPECT_EQ(target.at(c.first_address), c.first_byte);
    EXPECT_TRUE(target.guards_intact());
}

INSTANTIATE_TEST_SUITE_P(Cases, HexReader, ::testing::ValuesIn(cases),
                         [](const auto& param) { return std::string(param.param.name); });

// A record of `count` bytes 0x00, 0x01, ... at address 0 with its checksum.
std::string counting_record(std::size_t count)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string line = ":";
    unsigned sum = 0;
    const auto put = [&](unsigned value) {
        line += digits[(value >> 4) & 0xF];
        line += digits[value & 0xF];
        sum += value;
    };
    put(static_cast<unsigned>(count));
    put(0);
    put(0);
    put(0);
    for (std::size_t i = 0; i < count; ++i) {
        put(static_cast<unsigned>(i));
    }
    // The checksum is the two's complement of the sum's low byte; when that byte is 0 the value
    // 0x100 still prints "00", because put keeps only two digits.
    put(0x100 - (sum & 0xFF));
    return line;
}

TEST(HexReaderLimits, RecordsOfUpTo255BytesAreRead)
{
    for (const std::size_t count : {44u, 45u, 128u, 255u}) {
        const std::string record = counting_record(count);
        for (const char* line_end : {"\r\n", "\n", ""}) {
            guarded_image target;
            const auto r = parse(record + line_end, target);
            EXPECT_EQ(r.error, hex_error::none) << count;
            EXPECT_EQ(r.length, count);
            EXPECT_EQ(target.at(count - 1), static_cast<std::uint8_t>(count - 1));
            // The byte just past the record stays blank.
            EXPECT_EQ(target.at(count), 0xFF);
        }
    }
    // A 255-byte record is 1 + 2 + 4 + 2 + 510 + 2 = 521 characters.
    EXPECT_EQ(counting_record(255).size(), hex_max_line);
}

TEST(HexReaderLimits, OverLongLinesAreRejectedWhetherSplitOrNot)
{
    const std::string record = counting_record(255) + "0";  // 522 characters
    guarded_image target;
    const auto whole = parse(":03010000010203F6\n" + record + "\r\n", target);
    EXPECT_EQ(whole.error, hex_error::line_too_long);
    EXPECT_EQ(whole.error_line, 2u);

    hex_parser parser(target.image());
    parser.feed(":03010000010203F6\n");
    // feed returns false once the line has grown too long, which stops the loop before 20 chunks
    // of 50.
    for (int i = 0; i < 20 && parser.feed(std::string(50, '0')); ++i) {
    }
    const auto split = parser.finish();
    EXPECT_EQ(split.error, hex_error::line_too_long);
    EXPECT_EQ(split.error_line, 2u);
}

TEST(HexReaderLimits, EveryDigitPositionRejectsTheNeighboursOfTheDigitRanges)
{
    const std::string record = ":10000000000102030405060708090A0B0C0D0E0F78";
    // Position 0, the colon, is not changed; every later position, the checksum included, must
    // reject each character just outside '0'-'9', 'A'-'F' and 'a'-'f', as well as a blank and high
    // bytes.
    for (std::size_t at = 1; at < record.size(); ++at) {
        for (const char bad : {'/', ':', '@', 'G', '`', 'g', ' ', '\x80', '\xFF'}) {
            std::string line = record;
            line[at] = bad;
            guarded_image target;
            EXPECT_EQ(parse(line + "\n", target).error, hex_error::bad_digit) << at << " " << int(bad);
        }
    }
    guarded_image upper;
    guarded_image lower;
    parse(":10000000F0E1D2C3B4A5968778695A4B3C2D1E0FF8\n", upper);
    parse(":10000000f0e1d2c3b4a5968778695a4b3c2d1e0ff8\n", lower);
    EXPECT_EQ(upper.at(0), 0xF0);
    EXPECT_EQ(upper.at(15), 0x0F);
    // Upper and lower case digits give the same image.
    EXPECT_EQ(upper.bytes, lower.bytes);
}

TEST(HexReaderLimits, DataBeyondTheImageIsDroppedAndTheLengthClamped)
{
    guarded_image target;
    // segment 0001 + 0xFFFE..0x10001: two bytes fit, two would pass the end
    const auto r = parse(":020000040001F9\n:04FFFE0001020304F5\n:020000040004F6\n:02000000AABB99\n", target);
    EXPECT_EQ(r.error, hex_error::none);
    EXPECT_TRUE(r.clipped);
    EXPECT_EQ(r.length, image_size);
    EXPECT_EQ(target.at(image_size - 1), 2);
    EXPECT_TRUE(target.guards_intact());
}

TEST(HexReaderLimits, TheExtentIsTheLowestAndHighestByteWrittenAndTheEndRecordIsNoted)
{
    guarded_image target;
    const auto r =
        parse(":0100200011CE\n:00FFF00011\n:0100100022CD\n:01003000339C\n:00000001FF\n:0100000044BB\n", target);
    EXPECT_EQ(r.error, hex_error::none);
    // The empty record at 0xFFF0 writes nothing, so it does not widen the extent.
    EXPECT_EQ(r.data_bottom, 0x10u);
    // data_top is one past the highest byte written: 0x30 + 1.
    EXPECT_EQ(r.data_top, 0x31u);
    EXPECT_TRUE(r.end_record);
    EXPECT_EQ(target.at(0), 0xFF) << "nothing after the end record is read";
    EXPECT_FALSE(parse(":0100200011CE\n", target).end_record);
}

TEST(HexReaderLimits, AnyChunkingGivesTheSameImageAndLineNumbers)
{
    const std::string good =
        ":020000040001F9\r\n:040010001122334442\r\n:020000021000EC\r\n:02000000AABB99\n:03010000010203F6\r\n:00000001FF\r\n";
    const std::string texts[] = {
        good,
        ":020000040001F9\r:040010001122334442\r\r:02000000AABB99\r:00000001FF\r",
        ":020000040001F9\r\n\r\n:040010001122334442\r\n:02000000AABB98\r\n",
    };
    // The third text has a wrong checksum, so the error line is compared as well.
    for (const std::string& text : texts) {
        guarded_image whole;
        const auto expected = parse(text, whole);
        // Pieces of 1 to 7 characters split CR LF pairs and records at every point.
        for (std::size_t piece = 1; piece <= 7; ++piece) {
            guarded_image target;
            hex_parser parser(target.image());
            for (std::size_t at = 0; at < text.size(); at += piece) {
                parser.feed(std::string_view(text).substr(at, piece));
            }
            const auto r = parser.finish();
            EXPECT_EQ(r.length, expected.length) << piece;
            EXPECT_EQ(r.error_line, expected.error_line) << piece;
            EXPECT_EQ(target.bytes, whole.bytes) << piece;
        }
    }
}

TEST(HexReaderLimits, AFileIsHexWhenItsFirstLineIsAWholeRecordWithItsLineEnd)
{
    const struct {
        std::string_view text;
        bool hex;
    } heads[] = {
        {":020000040000FA\r\n:00000001FF\r\n", true},
        {":020000040000fa\n", true},
        {":020000040000FA\r", true},
        {":020000040000FA", false},               // no line end
        {":020000040000FB\r\n", false},           // wrong checksum
        {":020000040000FA:00000001FF\n", false},  // two records on the line
        {"\r\n:020000040000FA\r\n", false},       // the first line is empty
        {"\x7F"
         "ELF\x02\x01\x01",
         false},
        {"", false},
    };
    for (const auto& c : heads) {
        // Only a first line that is a whole, valid record ending in CR or LF marks the text as
        // HEX.
        EXPECT_EQ(starts_with_hex_record(c.text), c.hex) << c.text;
    }
}

TEST(HexReaderFile, ReadsAFileAndReportsOneThatCannotBeOpened)
{
    const testing::temp_dir dir;
    guarded_image target;
    const auto r = read_hex_file(dir.file("a.hex", ":03010000010203F6\r\n:00000001FF\r\n"), target.image());
    EXPECT_EQ(r.length, 259u);
    EXPECT_EQ(target.at(258), 3);
    EXPECT_EQ(read_hex_file(dir / "missing.hex", target.image()).error, hex_error::cannot_open);
    // A path that names the directory itself cannot be opened either.
    EXPECT_EQ(read_hex_file(dir / "", target.image()).error, hex_error::cannot_open);
}

}  // namespace
}  // namespace vnt
