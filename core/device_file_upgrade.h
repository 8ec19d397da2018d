// Rebuilding a user's device database from a newer installed one: the
// installed chip list with what the user's copy adds to it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vnt {

struct device_file_upgrade {
    std::vector<std::uint8_t> file;
    bool chip_kept = false;       // the user's chip is selected again
    std::string chip;             // the name of the chip selected in `file`
    std::size_t ids_carried = 0;  // chip IDs taken from the user's copy
};

// `installed` (a database that device_file_fault accepts) with, from
// `users`: header bytes 60..81 (the options and the language); the selected
// chip, found again by maker and device name (the installed selection when
// that name is gone); and each chip ID the copy holds where the same-named
// installed record has none. A user's database that device_file_fault
// refuses adds nothing.
device_file_upgrade upgrade_device_file(std::span<const std::uint8_t> installed, std::span<const std::uint8_t> users);

}  // namespace vnt
