/*
 * Decodes the 64-byte answer to the version query into its fields and checks that it is a version
 * answer. read_version_reply copies the reply into a local array. It reads the text, version
 * characters, edition byte and storage size from that array, then turns the fill blanks of the two
 * name fields into zeros and reads the names without them. check_version_reply then judges the
 * decoded text and edition, not the raw bytes.
 */
#include "link/version_reply.h"

#include <algorithm>
#include <array>

#include "core/byte_text.h"
#include "core/le_record.h"

namespace vnt {
namespace {

// The firmware name spans bytes 32 to 53 and the software text bytes 54 to 63. Only their tails,
// 38-53 and 59-63, are fill that may hold blanks.
constexpr std::size_t reply_size = 64;
constexpr std::size_t app_name_offset = 32, app_name_width = 22;
constexpr std::size_t software_offset = 54, software_width = 10;
constexpr std::size_t app_fill_first = 38, app_fill_end = 54;
constexpr std::size_t software_fill_first = 59, software_fill_end = 64;

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

void clear_version_fill(std::span<std::uint8_t> reply)
{
    if (reply.size() < reply_size) {
        return;
    }
    // Only space bytes in the half-open range [first, end) become zero; any other byte in the fill
    // area is kept.
    const auto blank_to_zero = [&](std::size_t first, std::size_t end) {
        std::replace(reply.begin() + static_cast<std::ptrdiff_t>(first),
                     reply.begin() + static_cast<std::ptrdiff_t>(end), std::uint8_t{' '}, std::uint8_t{0});
    };
    blank_to_zero(app_fill_first, app_fill_end);
    blank_to_zero(software_fill_first, software_fill_end);
}

version_reply read_version_reply(std::span<const std::uint8_t> reply)
{
    version_reply out;
    // A short reply gives a default result: empty strings, edition 0 and size 0.
    // check_version_reply reports that as no_version_number.
    if (reply.size() < reply_size) {
        return out;
    }
    // The local copy lets clear_version_fill work in place without writing to the caller's
    // read-only span. raw views this same array, so the later name reads see the cleared fill.
    std::array<std::uint8_t, reply_size> bytes{};
    std::copy_n(reply.begin(), reply_size, bytes.begin());
    const std::span<const std::uint8_t> raw(bytes);
    out.text = field_text(raw);
    out.version = std::string(bytes.begin() + 5, bytes.begin() + 9);
    out.edition = static_cast<char>(bytes[3]);
    // Widened to 64 bits before the add so the two parts cannot wrap, e.g. 0xFFFFFFFF + 1 gives
    // 0x100000000.
    out.offline_size = std::uint64_t{load_le32(&bytes[16])} + load_le32(&bytes[20]);
    // Must follow the text, version and size reads, which need the original bytes. The two name
    // reads below must come after it to see zeros instead of blanks.
    clear_version_fill(bytes);
    out.app_firmware_name = field_text(raw.subspan(app_name_offset, app_name_width));
    out.software_text = field_text(raw.subspan(software_offset, software_width));
    return out;
}

version_fault check_version_reply(const version_reply& reply)
{
    // Characters 6 to 9 of the text, not the raw bytes: the text may end before them.
    constexpr std::size_t version_first = 5, version_end = 9;
    const std::string& t = reply.text;
    // The size test covers a text that ends early, so the index checks that follow never read past
    // its end.
    if (t.size() < version_end || !is_digit(t[version_first]) || t[version_first + 1] != '.' ||
        !is_digit(t[version_first + 2]) || !is_digit(t[version_first + 3]))
        return version_fault::no_version_number;
    // The edition is only checked once the version pattern has matched, so a reply failing both
    // reports no_version_number.
    return is_letter(reply.edition) ? version_fault::none : version_fault::no_edition_letter;
}

}  // namespace vnt
