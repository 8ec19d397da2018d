// Access to the data tree the build generated, for the tests that check it.
#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

namespace vnt::test {

inline std::filesystem::path data_dir() { return VNT_TEST_DATA_DIR; }

inline std::vector<std::uint8_t> read_bytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A zero-terminated text field; the whole field when it has no terminator.
inline std::string field_text(std::span<const std::uint8_t> field)
{
    const auto* p = reinterpret_cast<const char*>(field.data());
    return {p, strnlen(p, field.size())};
}

inline bool terminated(std::span<const std::uint8_t> field)
{
    return std::memchr(field.data(), 0, field.size()) != nullptr;
}

}  // namespace vnt::test
