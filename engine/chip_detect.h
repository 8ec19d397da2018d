// Chip detection without a window: reads the ID of the SPI chip in the
// socket and lists the database entries whose ID matches it. Runs its
// exchanges on the calling thread, each under the link lock.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine_clock.h"

namespace vnt {

// The status line the detection dialog shows on opening; `detect_enabled`
// is false for chips that are not SPI flash.
struct detect_opening {
    std::string status;
    bool detect_enabled = false;
};

detect_opening devect_device_opening();

// A database record that matches: names repeat across makers, so the
// record's place in the database tells them apart.
struct detected_device {
    std::uint32_t device_offset = 0;
    std::string name;

    friend bool operator==(const detected_device&, const detected_device&) = default;
};

struct detect_result {
    std::vector<std::string> status;       // status lines in the order shown (the ID has its own line)
    std::optional<std::uint32_t> id;       // the ID read, when a read got that far
    std::vector<detected_device> devices;  // matching SPI NOR and SPI NAND devices
};

// Prepares the programmer, opens the chip and reads its ID. A failure ends
// the result with its status line and no names: no programmer, a failed
// preparation (which posts its own message), or a programmer that keeps
// refusing to open the chip (no ID either).
detect_result devect_device(engine_clock& clock);

// The SPI flash records of the database whose ID is `id`, in file order. `read_as` is the family whose firmware read
// the ID: records of that family known only to two ID bytes match on those; a chip of the other family answering the
// same two bytes is another part.
std::vector<detected_device> devices_with_id(std::uint32_t id, std::uint8_t read_as);

}  // namespace vnt
