/*
 * Builds, writes and reads the data stamp of a tree. Its first line holds a version and a hash of
 * the file list; each later line holds a file's 16-digit hex content hash and its path relative to
 * the tree. stamp_of_tree hashes every regular file, and text writes the stamp out.
 * parse_data_stamp checks the list hash and every path before returning a stamp. data_stamp_line
 * reads only the first line, so two trees can be compared without parsing their lists.
 */
#include "core/data_stamp.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

#include "core/file_bytes.h"

namespace vnt {
namespace {

constexpr std::size_t hash_digits = 16;
// Longer than any first line: a version and a hash.
constexpr std::size_t first_line_limit = 128;

std::string hex(std::uint64_t value)
{
    // to_chars writes no leading zeros, so its digits are right-aligned in a field of sixteen
    // '0's; for example, 0xab becomes 00000000000000ab.
    std::string digits(hash_digits, '0');
    std::array<char, hash_digits> buffer{};
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, 16).ptr;
    const auto length = static_cast<std::size_t>(end - buffer.data());
    digits.replace(hash_digits - length, length, buffer.data(), length);
    return digits;
}

std::optional<std::uint64_t> parse_hex(std::string_view digits)
{
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    // Only exactly 16 digits with nothing left over are accepted, matching what hex writes.
    if (digits.size() != hash_digits || error != std::errc{} || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return value;
}

std::uint64_t text_hash(std::string_view text)
{
    return content_hash(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

bool stays_in_tree(std::string_view path)
{
    // Rejects empty and absolute paths and paths with an embedded zero, so a path read from a
    // stamp stays under the tree.
    if (path.empty() || path.front() == '/' || path.find('\0') != std::string_view::npos) {
        return false;
    }
    // The loop runs while start <= size, so a trailing slash yields an empty last part, which is
    // rejected; "a//b" and "a/../b" fail the same way.
    for (std::size_t start = 0; start <= path.size();) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") {
            return false;
        }
        start = end + 1;
    }
    return true;
}

std::string file_list(const std::map<std::string, std::uint64_t>& files)
{
    std::string list;
    // std::map iterates in path order, so the same files always give the same list text and the
    // same list hash.
    for (const auto& [path, hash] : files) {
        list += hex(hash) + ' ' + path + '\n';
    }
    return list;
}

}  // namespace

std::uint64_t content_hash(std::span<const std::uint8_t> bytes)
{
    // Each byte is XORed into the state, which is then multiplied, in wrapping 64-bit arithmetic;
    // an empty span returns the starting value.
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (const std::uint8_t byte : bytes) {
        hash = (hash ^ byte) * 0x100000001b3u;
    }
    return hash;
}

std::optional<data_stamp> stamp_of_tree(const std::filesystem::path& tree, std::string version)
{
    namespace fs = std::filesystem;
    data_stamp stamp{std::move(version), {}};
    std::error_code error;
    for (auto entry = fs::recursive_directory_iterator(tree, error); !error && entry != fs::end(entry);
         entry.increment(error)) {
        // generic_string uses '/' separators, the form the stamp lines and stays_in_tree expect.
        const std::string path = entry->path().lexically_relative(tree).generic_string();
        // The stamp file itself is left out, since its own hash would otherwise depend on its
        // content.
        if (!entry->is_regular_file() || path == data_stamp_relative) {
            continue;
        }
        const auto content = read_file_bytes(entry->path());
        // A single unreadable file fails the whole stamp.
        if (!content) {
            return std::nullopt;
        }
        stamp.files.emplace(path, content_hash(*content));
    }
    if (error) {
        return std::nullopt;
    }
    return stamp;
}

std::string data_stamp::text() const
{
    const std::string list = file_list(files);
    return version + ' ' + hex(text_hash(list)) + '\n' + list;
}

std::optional<data_stamp> parse_data_stamp(std::string_view text)
{
    const std::size_t first_end = text.find('\n');
    const std::string_view first = text.substr(0, first_end);
    const std::size_t blank = first.rfind(' ');
    // Rejects text with no newline, and a first line that has no space or that begins with its
    // only space, which would leave an empty version.
    if (first_end == std::string_view::npos || blank == 0 || blank == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view list = text.substr(first_end + 1);
    // The list hash catches a list that was cut short or altered.
    if (parse_hex(first.substr(blank + 1)) != text_hash(list)) {
        return std::nullopt;
    }
    data_stamp stamp{std::string(first.substr(0, blank)), {}};
    for (std::size_t start = 0; start < list.size();) {
        const std::size_t end = list.find('\n', start);
        const std::string_view line = list.substr(start, end - start);
        // Each line needs 16 digits, a space and a non-empty path, and must end in a newline.
        if (end == std::string_view::npos || line.size() <= hash_digits + 1 || line[hash_digits] != ' ') {
            return std::nullopt;
        }
        const auto hash = parse_hex(line.substr(0, hash_digits));
        const std::string_view path = line.substr(hash_digits + 1);
        if (!hash || !stays_in_tree(path)) {
            return std::nullopt;
        }
        stamp.files.emplace(path, *hash);
        start = end + 1;
    }
    return stamp;
}

std::string data_stamp_line(const std::filesystem::path& tree)
{
    const int fd = ::open((tree / data_stamp_relative).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return {};
    }
    std::array<char, first_line_limit> start{};
    // A single read of up to 128 bytes. A missing file, or a first line with no newline within
    // those bytes, gives an empty string.
    const ssize_t length = ::read(fd, start.data(), start.size());
    ::close(fd);
    const std::string_view read(start.data(), length > 0 ? static_cast<std::size_t>(length) : 0);
    const std::size_t end = read.find('\n');
    return end == std::string_view::npos ? std::string{} : std::string(read.substr(0, end));
}

}  // namespace vnt
