// The command line's machine-readable output: JSON objects of one line each.
// Strings come out as valid JSON whatever bytes they hold: quotes,
// backslashes and control characters escaped, UTF-8 kept as it is, and a
// byte that is not UTF-8 replaced by U+FFFD.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vnt::cli {

// `text` as a JSON string, quotes included.
std::string json_quoted(std::string_view text);

// One JSON object, its members in the order they are added.
class json_object {
public:
    json_object& add(std::string_view key, std::string_view text);
    json_object& add(std::string_view key, const char* text) { return add(key, std::string_view(text)); }
    json_object& add(std::string_view key, std::int64_t number);
    json_object& add(std::string_view key, double number);
    json_object& add(std::string_view key, bool value);
    json_object& add(std::string_view key, const json_object& member);
    json_object& add_null(std::string_view key);

    // The object on one line, without a line break.
    std::string text() const { return "{" + members_ + "}"; }

private:
    json_object& add_raw(std::string_view key, std::string_view value);

    std::string members_;
};

// Every line the command line writes in JSON mode starts with these two members.
inline constexpr std::int64_t json_version = 1;
json_object json_event(std::string_view event);

}  // namespace vnt::cli
