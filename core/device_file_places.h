// Device records of a database file found by maker and device name, so that
// a choice made in one database (the selected chip, a saved chip ID) can be
// carried into another one whose records lie elsewhere. Every function takes
// a file that device_file_fault accepts.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace vnt {

// Where a device record lies: its maker's position and record offset, its
// position among that maker's devices and its record offset (the header's
// selection fields 44, 48, 52, 56).
struct device_place {
    std::uint32_t manuf_index = 0;
    std::uint32_t device_index = 0;
    std::uint32_t manuf_offset = 0;
    std::uint32_t device_offset = 0;

    friend bool operator==(const device_place&, const device_place&) = default;
};

struct device_key {
    std::string maker;
    std::string device;

    friend bool operator==(const device_key&, const device_key&) = default;
};

// The names of the records at `place`; nothing when they lie outside the file.
std::optional<device_key> key_at(std::span<const std::uint8_t> file, const device_place& place);

// The place the header selects, and writing it there.
device_place selected_place(std::span<const std::uint8_t> file);
void set_selected_place(std::span<std::uint8_t> file, const device_place& place);

// The chip ID of the device record at `device_offset`, and setting it.
std::uint32_t chip_id_at(std::span<const std::uint8_t> file, std::uint32_t device_offset);
void set_chip_id_at(std::span<std::uint8_t> file, std::uint32_t device_offset, std::uint32_t id);

// Every device of a file, in table order.
std::vector<device_place> device_places(std::span<const std::uint8_t> file);

// The devices of a file by name.
class device_index {
public:
    explicit device_index(std::span<const std::uint8_t> file);
    // The device named `key`: `hint` when it is one of that name (so that
    // records of equal names keep their place), else the first in table
    // order; nothing when no device has that name.
    std::optional<device_place> find(const device_key& key, const device_place& hint) const;

private:
    std::unordered_map<std::string, std::vector<device_place>> places_;
};

}  // namespace vnt
