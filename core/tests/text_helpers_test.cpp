/*
 * Unit tests fix the contracts of the record text helpers: strict decimal parsing, narrow and wide
 * conversion, one-based substrings that share a result buffer, bounded length, search, compare and
 * copy routines, and escaping of text for display. Most inputs are views or spans with explicit
 * lengths, so embedded NULs and missing terminators are part of what is tested.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "core/byte_text.h"
#include "core/decimal_text.h"
#include "core/printable_text.h"
#include "core/text_convert.h"

namespace vnt {
namespace {

// Views the string's own bytes as unsigned bytes without copying, so the view is valid only while
// the text lives; the tests pass literals.
std::span<const std::uint8_t> bytes_of(std::string_view s)
{
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

TEST(DecimalText, AcceptsOnlyTheCanonicalFormOfNonNegativeInt32)
{
    struct parse_case {
        std::string_view text;
        std::uint32_t value;
    };
    // Every rejected input expects 0, the same value "0" parses to: leading zeros, signs, spaces,
    // trailing letters and anything above 2147483647 all count as failure.
    const parse_case cases[] = {
        {"12", 12}, {"0", 0},          {"2147483647", 2147483647}, {"", 0},   {"012", 0},
        {"12a", 0}, {"2147483648", 0}, {"99999999999", 0},         {"-1", 0}, {"+1", 0},
        {" 1", 0},  {"00", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sysDecToInt(c.text), c.value) << c.text;
    }
}

TEST(DecimalText, DecimalCharsSkipDots)
{
    EXPECT_EQ(deccharToint("1.23", 4), 123u);
    EXPECT_EQ(deccharToint("1.23", 3), 12u);
    // The literal is five bytes, 3 . 3 NUL 9; the expected 33 shows that reading stops at the NUL
    // even with a count of 10.
    EXPECT_EQ(deccharToint(std::string_view("3.3\0"
                                            "9",
                                            5),
                           10),
              33u);
}

TEST(TextConvert, RoundTripsAndUpperCasesOnlyAsciiLetters)
{
    EXPECT_EQ(sysTochar(std::string_view("W25Q\0x", 6)), "W25Q");
    const std::array<char, 6> field{'M', 'X', '2', '5', '\0', 'Z'};
    EXPECT_EQ(charTosys(field), "MX25");
    EXPECT_EQ(charTosys(std::span(field).first(3)), "MX2");  // no terminator: stops at the end

    EXPECT_EQ(aA_str("w25q"), "W25Q");
    EXPECT_EQ(aA_str("az-09_{}文件"), "AZ-09_{}文件");

    const std::array<wchar_t, 8> wide{L'/', L'o', L'p', L't', L'\0'};
    std::array<char, 4> small{};
    // wide holds "/opt", but small has room for three characters plus the terminator, so "/op"
    // comes out.
    TCHARtoChar(wide, small);
    EXPECT_EQ(std::string(small.data()), "/op");  // bounded, still terminated

    std::array<wchar_t, 8> back{};
    // The view's fourth byte is the literal's NUL, where the copy stops; byte 0xE4 must become
    // U+00E4, not a sign-extended value.
    charTowchar(back, std::string_view("ab\xE4", 4));
    EXPECT_EQ(std::wstring(back.data()), std::wstring(L"ab\u00E4"));
}

TEST(ByteText, MidTakesCharactersFromAOneBasedPosition)
{
    EXPECT_EQ(mid("abcd", 3, 4), "cd");
    EXPECT_EQ(mid("abcd", 5, 1), "");
    // Thirty characters remain from position 1, yet only 19 are expected: the result is capped at
    // 19 characters whatever count is asked.
    EXPECT_EQ(mid(std::string(30, 'x'), 1, 25), std::string(19, 'x'));

    const std::string long_text(60, 'y');
    // midchar is likewise expected to cap at 49 characters: 59 remain from position 2 and 55 are
    // asked.
    EXPECT_EQ(midchar(long_text, 2, 55).size(), 49u);
    // From position 3 of "name" the copy stops at the embedded NUL, and a terminator is written
    // into the shared buffer retdat after the two characters.
    const auto view = midchar(std::string_view("name\0tail", 9), 3, 10);
    EXPECT_EQ(view, "me");
    EXPECT_EQ(retdat[2], '\0');
    // The returned view points into retdat, so a caller must copy it before the next midchar call.
    midchar("zz", 1, 1);
    EXPECT_EQ(view, std::string_view("z\0", 2));  // the next call overwrites the shared result
}

TEST(ByteText, LengthsAndSearchesStayInsideTheirBuffers)
{
    const std::array<char, 4> unterminated{'a', 'b', 'c', 'd'};
    EXPECT_EQ(slen(std::string_view("abc\0", 4)), 3u);
    // With no terminator inside the buffer the length is reported as 0, not as the buffer size.
    EXPECT_EQ(slen(unterminated), 0u);

    const std::string_view bracketed("[abc]", 6);
    EXPECT_EQ(find_str(bracketed, "[", 6), 0u);  // index 0 reads as not found
    EXPECT_EQ(find_str(bracketed, "]", 6), 4u);
    EXPECT_EQ(find_str(bracketed, "]", 5), 0u);  // only the first len - 1 bytes
    EXPECT_EQ(find_str(std::string_view("ab\0]", 4), "]", 4), 0u);
    // A length past the buffer is bounded by the span, so the last byte, index 3, is still
    // searched.
    EXPECT_EQ(find_str(unterminated, "d", 100), 3u);
}

TEST(ByteText, CompareGivesTheOneBasedPositionOfTheFirstDifference)
{
    EXPECT_EQ(CompChar(bytes_of("abcdef"), bytes_of("abcdef"), 6), 0u);
    EXPECT_EQ(CompChar(bytes_of("abcdef"), bytes_of("abXdef"), 6), 3u);
    // Embedded NULs are compared like any other byte, so the difference is found at the fourth
    // byte.
    EXPECT_EQ(CompChar(bytes_of(std::string_view("ab\0x", 4)), bytes_of(std::string_view("ab\0y", 4)), 4), 4u);
    EXPECT_EQ(CompChar(bytes_of("abc"), bytes_of("abcdef"), 5), 4u);  // past the shorter block
    EXPECT_EQ(CompCharC("Pass ", bytes_of("Pass X"), 5), 0u);
}

TEST(ByteText, BoundedCopiesFillFieldsAndNeverPassThem)
{
    std::array<char, 8> field;
    field.fill('#');
    // A shorter source is padded with NULs up to the field's six bytes; the two bytes outside the
    // span keep their fill.
    mov_ctr(std::span(field).first(6), "ab", 6);
    EXPECT_EQ(std::string_view(field.data(), 8), std::string_view("ab\0\0\0\0##", 8));
    mov_ctr(std::span(field).first(6), "abcdefgh", 6);
    EXPECT_EQ(std::string_view(field.data(), 8), "abcdef##");  // full field, no terminator

    std::array<char, 8> text{'a', 'b', '\0'};
    // mov_rte appends after the existing "ab": seven of the eight places take characters and the
    // last takes the terminator, so only "cdefg" fits.
    mov_rte(text, "cdefghij");
    EXPECT_EQ(std::string(text.data()), "abcdefg");

    std::array<wchar_t, 5> wide;
    wide.fill(L'#');
    mov_ctrl(std::span(wide).first(4), L"xy", 4);
    EXPECT_EQ(std::wstring_view(wide.data(), 5), std::wstring_view(L"xy\0\0#", 5));
    // The wide append keeps "xy" and adds two z's, leaving the fifth place for the terminator.
    mov_rtel(wide, L"zzzz");
    EXPECT_EQ(std::wstring(wide.data()), L"xyzz");

    std::array<std::uint8_t, 3> out{};
    const std::array<std::uint8_t, 4> in{1, 2, 3, 4};
    mov_rtr(out, in, 4);
    EXPECT_EQ(out, (std::array<std::uint8_t, 3>{1, 2, 3}));
    std::array<std::uint32_t, 2> words{};
    mov_irtr(words, std::array<std::uint32_t, 2>{7, 9}, 2);
    EXPECT_EQ(words[1], 9u);
}

TEST(ByteText, FieldTextStopsAtTheTerminatorOrTheFieldEnd)
{
    const std::array<std::uint8_t, 6> terminated{'W', '2', '5', 0, 'X', 'Y'};
    const std::array<std::uint8_t, 3> full{'A', 'B', 'C'};
    EXPECT_EQ(field_text(terminated), "W25");
    EXPECT_EQ(field_text(full), "ABC");
    EXPECT_EQ(field_text({}), "");
}

TEST(PrintableText, ControlCharactersAndBrokenUtf8AreEscaped)
{
    using namespace std::string_literals;
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"image 1.bin", "image 1.bin"},
        {"芯片 数据.bin", "芯片 数据.bin"},        // UTF-8 stays
        {"a\nb\rc\td", "a\\x0Ab\\x0Dc\\x09d"},     // line breaks and tabs
        {"\x1B[31mred\x7F", "\\x1B[31mred\\x7F"},  // a terminal command, DEL
        {"x\xC2\x9B"
         "1m\xC2\xA0",
         "x\\xC2\\x9B1m\xC2\xA0"},                              // C1 CSI escaped, NBSP kept
        {"\xFF\xC3(\xE2\x82", "\\xFF\\xC3(\\xE2\\x82"},         // not UTF-8, cut short
        {"\xED\xA0\x80\xC0\xAF", "\\xED\\xA0\\x80\\xC0\\xAF"},  // a surrogate, an overlong form
        {"nul\0end"s, "nul\\x00end"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(printable(c.text), c.shown) << c.text;
    }
    // With line_breaks::kept a line feed passes through while the carriage return is still
    // escaped.
    EXPECT_EQ(printable("two\nlines\r", line_breaks::kept), "two\nlines\\x0D");
}

}  // namespace
}  // namespace vnt
