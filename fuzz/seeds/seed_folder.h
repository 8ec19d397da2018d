// Where the seed generator puts each target's starting corpus.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

namespace vnt::fuzz {

class seed_folder {
public:
    // The corpus folder of `target` under `root`, made when missing.
    seed_folder(const std::filesystem::path& root, std::string_view target);

    // Writes one seed: `prefix` (the target's option bytes) then `body`.
    void add(std::string_view name, std::span<const std::uint8_t> prefix, std::span<const std::uint8_t> body) const;
    void add(std::string_view name, std::span<const std::uint8_t> body) const { add(name, {}, body); }

private:
    std::filesystem::path dir_;
};

std::vector<std::uint8_t> read_file(const std::filesystem::path& path);

}  // namespace vnt::fuzz
