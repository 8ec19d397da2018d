#include "cli/json_text.h"

#include <cmath>
#include <cstdio>

#include "core/printable_text.h"

namespace vnt::cli {

namespace {

void append_unicode_escape(std::string& out, unsigned code)
{
    char escape[7];
    std::snprintf(escape, sizeof escape, "\\u%04x", code);
    out += escape;
}

// The escape of a one-byte character, or nothing when it stands as it is.
const char* short_escape(char c)
{
    switch (c) {
    case '"': return "\\\"";
    case '\\': return "\\\\";
    case '\b': return "\\b";
    case '\f': return "\\f";
    case '\n': return "\\n";
    case '\r': return "\\r";
    case '\t': return "\\t";
    default: return nullptr;
    }
}

}  // namespace

std::string json_quoted(std::string_view text)
{
    std::string out = "\"";
    while (!text.empty()) {
        const std::size_t length = utf8_sequence_length(text);
        if (length == 0) {
            append_unicode_escape(out, 0xFFFD);
            text.remove_prefix(1);
            continue;
        }
        const auto lead = static_cast<unsigned char>(text[0]);
        if (const char* escape = length == 1 ? short_escape(text[0]) : nullptr) {
            out += escape;
        } else if (length == 1 && (lead < 0x20 || lead == 0x7F)) {
            append_unicode_escape(out, lead);
        } else if (length == 2 && lead == 0xC2 && static_cast<unsigned char>(text[1]) <= 0x9F) {
            append_unicode_escape(out, static_cast<unsigned char>(text[1]));  // a C1 control, U+0080..U+009F
        } else if (text.substr(0, 3) == "\u2028" || text.substr(0, 3) == "\u2029") {
            // Line and paragraph separators: valid JSON, but some readers take them as line ends.
            append_unicode_escape(out, 0x2028 + static_cast<unsigned>(text[2] == '\xA9'));
        } else {
            // Every other valid sequence is copied byte for byte, including multi-byte characters.
            out.append(text.substr(0, length));
        }
        text.remove_prefix(length);
    }
    return out + "\"";
}

json_object& json_object::add_raw(std::string_view key, std::string_view value)
{
    // Every member except the first is preceded by a comma, which gives {"a":1,"b":2}.
    if (!members_.empty())
        members_ += ',';
    // The key is quoted, but the value is appended as given, so callers must pass text that is
    // already valid JSON.
    members_.append(json_quoted(key)).append(":").append(value);
    return *this;
}

json_object& json_object::add(std::string_view key, std::string_view text) { return add_raw(key, json_quoted(text)); }

json_object& json_object::add(std::string_view key, std::int64_t number)
{
    return add_raw(key, std::to_string(number));
}

json_object& json_object::add(std::string_view key, double number)
{
    // NaN and infinity have no JSON form, so the member becomes null instead.
    if (!std::isfinite(number))
        return add_null(key);
    char text[32];
    // The number is written with three decimals, so 2.5 is written as 2.500.
    std::snprintf(text, sizeof text, "%.3f", number);
    return add_raw(key, text);
}

json_object& json_object::add(std::string_view key, bool value) { return add_raw(key, value ? "true" : "false"); }

// The nested object's braces text is embedded as the value.
json_object& json_object::add(std::string_view key, const json_object& member) { return add_raw(key, member.text()); }

json_object& json_object::add_null(std::string_view key) { return add_raw(key, "null"); }

json_object json_event(std::string_view event)
{
    json_object object;
    // json_version is an int64, so the integer overload writes it unquoted, while the event name
    // goes through json_quoted.
    object.add("event", event).add("version", json_version);
    return object;
}

}  // namespace vnt::cli
