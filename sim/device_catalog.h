// Finds the chip in the socket by name in the installed device database:
// the full device name or its type name (the part before " ["), in any
// letter case.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "sim/chip_traits.h"

namespace vnt::sim {

// Searches a database image held in memory; records outside the bytes are ignored.
std::optional<chip_traits> find_chip_in_database(std::span<const std::uint8_t> database, std::string_view name);

// The database file of an application data tree: <app_dir>/device/vanto32.dev.
std::filesystem::path database_path(const std::filesystem::path& app_dir);

// Explicit parameters (a word with ':' or a bare family) or a database name.
std::variant<chip_traits, std::string> resolve_chip(std::string_view text, const std::filesystem::path& app_dir);

}  // namespace vnt::sim
