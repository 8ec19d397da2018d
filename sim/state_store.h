// Keeps simulator state in a folder so that another process sees it: each
// memory as one file per non-erased 64 KiB page (erased pages have no file),
// small records as single files. Every file is written to a temporary name
// and renamed into place, so a reader never sees half a file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sim/sparse_memory.h"

namespace vnt::sim {

class state_store {
public:
    explicit state_store(std::filesystem::path folder) : folder_(std::move(folder)) {}

    const std::filesystem::path& folder() const { return folder_; }

    // Writes the pages changed since the last save and clears the dirty set.
    void save(std::string_view name, sparse_memory& memory) const;
    // Replaces the memory's contents with what is stored (erased when nothing is).
    void load(std::string_view name, sparse_memory& memory) const;

    void save_record(std::string_view name, std::span<const std::uint8_t> bytes) const;
    std::optional<std::vector<std::uint8_t>> load_record(std::string_view name) const;

private:
    std::filesystem::path folder_;
};

// Writes a file atomically (temporary file in the same folder, then rename).
void write_file_atomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

}  // namespace vnt::sim
