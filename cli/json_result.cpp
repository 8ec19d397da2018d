/*
 * Builds the JSON "result" event from a run_outcome, hashing the image file it names, and answers
 * which argument is a command's image file and whether --json appears on a line that failed to
 * parse.
 */
#include "cli/json_result.h"

#include <algorithm>
#include <array>

#include "core/file_bytes.h"
#include "engine/read_twice.h"

namespace vnt::cli {

namespace {

// An absent value still writes its key, as null.
json_object& add_optional(json_object& object, std::string_view key, const std::optional<std::string>& text)
{
    return text ? object.add(key, *text) : object.add_null(key);
}

}  // namespace

std::optional<std::string> file_sha256(const std::string& path)
{
    const auto bytes = read_file_bytes(path);
    const auto digest = bytes ? digest_of(*bytes) : std::nullopt;
    if (!digest)
        return std::nullopt;
    constexpr std::string_view digits = "0123456789abcdef";
    std::string text;
    // Each digest byte becomes two lower-case hex digits, high nibble first: 0x3A gives "3a".
    for (const auto b : *digest)
        text.append({digits[b >> 4], digits[b & 0xF]});
    return text;
}

json_object result_event(const run_outcome& outcome)
{
    auto event = json_event("result");
    event.add("command", outcome.command)
        .add("ok", outcome.status == 0)
        .add("status", std::int64_t{outcome.status})
        .add("reason", outcome.reason);
    add_optional(event, "chip", outcome.chip);
    add_optional(event, "programmer", outcome.programmer);
    if (outcome.image) {
        json_object image;
        image.add("path", *outcome.image);
        // The file is read again when the event is built, so the hash is of its contents at that
        // moment; sha256 is null when it cannot be read.
        add_optional(image, "sha256", file_sha256(*outcome.image));
        event.add("image", image);
    } else {
        event.add_null("image");
    }
    return event.add("elapsed_s", outcome.elapsed_s);
}

std::optional<std::string> image_file(const options& opts)
{
    constexpr std::array<std::string_view, 6> with_image{"read", "program",          "verify",
                                                         "auto", "offline-download", "offline-check"};
    // No image when there are no arguments, when the image goes to standard output, or when the
    // command is not one of the six; otherwise it is the first argument.
    if (opts.arguments.empty() || image_to_standard_output(opts) ||
        std::ranges::find(with_image, opts.command) == with_image.end())
        return std::nullopt;
    return opts.arguments.front();
}

bool json_requested(std::span<const std::string_view> args)
{
    // Only options before "--" count: {"read", "--", "--json"} gives false.
    const auto end = std::ranges::find(args, "--");
    return std::find(args.begin(), end, "--json") != end;
}

}  // namespace vnt::cli
