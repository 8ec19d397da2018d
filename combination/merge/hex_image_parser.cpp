#include "combination/merge/hex_image_parser.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

#include "combination/merge/messages.h"
#include "combination/merge/text_scan.h"

namespace vnt::combination {
namespace {

constexpr int data_record = 0x00;
constexpr int end_record = 0x01;
constexpr int extended_segment_record = 0x02;
constexpr int extended_linear_record = 0x04;
constexpr std::size_t data_column = 9;  // after ':', count, address and type

// The widest image a HEX input may span, from its lowest to its highest data address.
constexpr std::uint64_t widest_image = std::uint64_t{512} << 20;

// Splits text into lines ending at CR, LF or CR LF.
class line_splitter {
public:
    explicit line_splitter(std::string_view text) : rest_(text) {}

    bool next(std::string_view& line)
    {
        if (rest_.empty()) {
            return false;
        }
        const auto* begin = rest_.data();
        const auto* lf = static_cast<const char*>(std::memchr(begin, '\n', rest_.size()));
        std::size_t length = lf ? static_cast<std::size_t>(lf - begin) : rest_.size();
        if (const auto* cr = static_cast<const char*>(std::memchr(begin, '\r', length))) {
            length = static_cast<std::size_t>(cr - begin);
        }
        line = rest_.substr(0, length);
        std::size_t consumed = std::min(length + 1, rest_.size());
        if (length + 1 < rest_.size() && rest_[length] == '\r' && rest_[length + 1] == '\n') {
            ++consumed;
        }
        rest_.remove_prefix(consumed);
        return true;
    }

private:
    std::string_view rest_;
};

// Two hex digits at p as a byte value, -1 when either is not a digit.
int hex_pair(const char* p)
{
    const int high = hex_digit_value(p[0]);
    const int low = hex_digit_value(p[1]);
    return (high | low) < 0 ? -1 : high * 16 + low;
}

// Data byte j of a record: its two digits as a value, 0x00 when the line
// ends before them, -1 when they are not hex digits.
int record_byte(std::string_view line, std::size_t j)
{
    const std::size_t column = data_column + 2 * j;
    return column + 2 <= line.size() ? hex_pair(&line[column]) : 0;
}

struct data_line {
    std::string_view text;  // the whole trimmed line, ':' first
    std::uint64_t address;  // the record's address plus the extended address in force
    std::uint32_t count;
};

std::string line_problem(std::size_t line_number)
{
    return "第 " + std::to_string(line_number) + " " + std::string(messages::hex_line_bad);
}

// The base address an extended address record sets: its value times 16
// (segment) or 65536 (linear); a record without data sets 0. Returns false
// when the record carries one byte or its value is not hexadecimal.
bool extended_base(std::string_view line, int type, int count, std::uint64_t& base)
{
    if (count == 0) {
        base = 0;
        return true;
    }
    const int high = record_byte(line, 0);
    const int low = record_byte(line, 1);
    if (count < 2 || (high | low) < 0) {
        return false;
    }
    const auto value = static_cast<std::uint64_t>(high * 256 + low);
    base = type == extended_segment_record ? value << 4 : value << 16;
    return true;
}

// Calls visit(data_line) for every data record before the end record; visit
// returns false when the record's data is bad. Returns a problem text or "".
template <typename Visit>
std::string for_each_data_record(std::string_view text, Visit&& visit)
{
    line_splitter lines(text);
    std::string_view raw;
    std::uint64_t base = 0;
    for (std::size_t line_number = 1; lines.next(raw); ++line_number) {
        const std::string_view line = trim_blanks(raw);
        if (line.empty() || line.front() != ':') {
            continue;
        }
        if (line.size() < data_column) {
            return line_problem(line_number);
        }
        const int count = hex_pair(&line[1]);
        const int address_high = hex_pair(&line[3]);
        const int address_low = hex_pair(&line[5]);
        const int type = hex_pair(&line[7]);
        if ((count | address_high | address_low | type) < 0) {
            return line_problem(line_number);
        }
        if (type == end_record) {
            break;
        }
        if (type == extended_segment_record || type == extended_linear_record) {
            if (!extended_base(line, type, count, base)) {
                return line_problem(line_number);
            }
            continue;
        }
        if (type != data_record) {
            continue;
        }
        const data_line record{line, base + static_cast<std::uint64_t>(address_high * 256 + address_low),
                               static_cast<std::uint32_t>(count)};
        if (!visit(record)) {
            return line_problem(line_number);
        }
    }
    return {};
}

}  // namespace

bool looks_like_hex(std::string_view content)
{
    const std::size_t line_end = std::min(content.find('\n'), content.find('\r'));
    const std::string_view line = trim_blanks(content.substr(0, line_end));
    return line.size() > 10 && line[0] == ':' && hex_digit_value(line[1]) >= 0 && hex_digit_value(line[2]) >= 0 &&
           hex_digit_value(line[3]) >= 0;
}

hex_parse_result parse_hex_image(std::string_view text)
{
    std::uint64_t lowest = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t highest = 0;
    hex_parse_result result;
    result.problem = for_each_data_record(text, [&](const data_line& record) {
        if (record.count > 0) {
            lowest = std::min(lowest, record.address);
            highest = std::max(highest, record.address + record.count - 1);
        }
        return true;
    });
    if (!result.problem.empty() || lowest > highest) {
        return result;
    }
    if (highest - lowest >= widest_image) {
        result.problem = messages::hex_too_wide;
        return result;
    }

    result.image.assign(static_cast<std::size_t>(highest - lowest + 1), 0xFF);
    auto* const image = result.image.data();
    result.problem = for_each_data_record(text, [&](const data_line& record) {
        // An empty record may stand below the lowest data address.
        if (record.count == 0) {
            return true;
        }
        auto* out = image + (record.address - lowest);
        for (std::size_t j = 0; j < record.count; ++j) {
            const int value = record_byte(record.text, j);
            if (value < 0) {
                return false;
            }
            out[j] = static_cast<std::uint8_t>(value);
        }
        return true;
    });
    if (!result.problem.empty()) {
        result.image.clear();
    }
    return result;
}

}  // namespace vnt::combination
