// How long things take on the simulated programmer: USB transfers at full
// or high speed and datasheet-like chip times. The zero profile makes every
// duration 0, which is the default, so tests and plain runs never wait.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

#include "sim/chip_traits.h"

namespace vnt::sim {

using duration = std::chrono::nanoseconds;

enum class timing_profile { zero, full_speed, high_speed };

std::optional<timing_profile> timing_profile_from_name(std::string_view name);

class timing_model {
public:
    explicit timing_model(timing_profile profile = timing_profile::zero) : profile_(profile) {}

    timing_profile profile() const { return profile_; }

    // One bulk or control transfer of this many bytes on the bus.
    duration transfer(std::size_t bytes) const;

    // Chip work; `pages` counts program pages that hold data (erased pages
    // are skipped by the programmer).
    duration chip_read(const chip_traits& chip, std::uint64_t bytes) const;
    duration chip_program(const chip_traits& chip, std::uint64_t pages) const;
    duration chip_erase(const chip_traits& chip) const;
    // Erase of the given number of erase units (64 KiB blocks on NOR, blocks on NAND).
    duration chip_erase_units(const chip_traits& chip, std::uint64_t units) const;
    duration register_write() const;

    // The programmer's own memory: the offline store and its MCU flash.
    duration storage_erase(std::uint64_t bytes) const;
    duration storage_write(std::uint64_t bytes) const;
    duration mcu_flash_erase(std::uint64_t bytes) const;

private:
    bool zero() const { return profile_ == timing_profile::zero; }

    timing_profile profile_;
};

}  // namespace vnt::sim
