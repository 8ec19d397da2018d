// "Read twice and compare" for Read Chip: a chip read in circuit, with a
// clip, can read differently twice, and a backup taken from it is then no
// backup. With the option on, the read runs two passes: the first keeps a
// SHA-256 of every 32 KiB block, the second fills the image buffer and
// compares. The option belongs to the host (the front end sets it while no
// command runs); the job block knows nothing of it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vnt {

void set_read_twice(bool on);
bool read_twice();

// The result of a read whose two passes differ.
inline constexpr std::int32_t reads_differ_result = 6;

using block_digest = std::array<std::uint8_t, 32>;

// SHA-256 of the bytes; nothing when it cannot be computed.
std::optional<block_digest> digest_of(std::span<const std::uint8_t> bytes);

// The first pass's digests against the second pass's blocks.
class read_comparison {
public:
    void keep(std::span<const std::uint8_t> block) { first_.push_back(digest_of(block)); }
    // Block number `index` of the second pass; a block whose digest cannot
    // be computed counts as differing, since nothing shows it equal.
    void compare(std::size_t index, std::uint32_t address, std::span<const std::uint8_t> block);

    std::uint32_t differing_blocks() const { return differing_; }
    // The failure lines (message-list sized) naming the first differing
    // block and the count; none when both passes agree.
    std::vector<std::string> failure_lines() const;

private:
    std::vector<std::optional<block_digest>> first_;
    std::optional<std::uint32_t> first_difference_;
    std::uint32_t differing_ = 0;
};

}  // namespace vnt
