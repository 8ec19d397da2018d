// The stamp of a data tree: `data.stamp` at its top. Its first line names
// the package version and a hash of the list below it; each further line
// names one file of the installation with the hash of its content. The build
// writes it into the installed tree; a user's copy holds the stamp of the
// installation it was last made or refreshed from, so that reading two first
// lines at start tells whether the installation changed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vnt {

inline constexpr char data_stamp_relative[] = "data.stamp";

// FNV-1a, 64 bits: tells contents apart; not meant to resist a deliberate collision.
std::uint64_t content_hash(std::span<const std::uint8_t> bytes);

struct data_stamp {
    std::string version;
    // Path within the tree ('/'-separated, relative, without "..") to content hash.
    std::map<std::string, std::uint64_t> files;

    std::string text() const;
};

// The stamp of every regular file under `tree` but the stamp itself;
// nothing when one cannot be read or the folder cannot be listed.
std::optional<data_stamp> stamp_of_tree(const std::filesystem::path& tree, std::string version);

// Nothing when the text is not a stamp: a malformed line, a path that could
// leave the tree, or a list that does not match the hash of the first line.
std::optional<data_stamp> parse_data_stamp(std::string_view text);

// The first line of the stamp of the tree at `tree`, read with one short
// read; empty when the tree has none.
std::string data_stamp_line(const std::filesystem::path& tree);

}  // namespace vnt
