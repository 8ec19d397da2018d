// Block checksums as the programmer's firmware computes them: the sum of
// the bytes modulo 2^32, taking bytes as unsigned (object and storage
// blocks) or as signed values (firmware and work areas). Every object block
// is summed once on its way to the chip, so the loop adds sixteen bytes at a
// time.
#pragma once

#include <cstdint>
#include <span>

namespace vnt::sim {

std::uint32_t unsigned_sum(std::span<const std::uint8_t> bytes);
std::uint32_t signed_sum(std::span<const std::uint8_t> bytes);

}  // namespace vnt::sim
