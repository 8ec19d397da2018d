/*
 * Builds the upgraded file as a copy of the installed one. When the user's database passes
 * device_file_fault, it overlays the user's settings bytes, reselects the user's chip by name and
 * carries chip IDs over by name. The result also reports the name of the chip now selected.
 */
#include "core/device_file_upgrade.h"

#include <algorithm>

#include "core/database.h"
#include "core/device_file_places.h"

namespace vnt {
namespace {

constexpr std::size_t settings_start = 60;
constexpr std::size_t settings_end = 82;

}  // namespace

device_file_upgrade upgrade_device_file(std::span<const std::uint8_t> installed, std::span<const std::uint8_t> users)
{
    device_file_upgrade upgrade{{installed.begin(), installed.end()}, false, {}, 0};
    std::span<std::uint8_t> file(upgrade.file);
    if (device_file_fault(users) == nullptr) {
        // The bytes [60, 82) are copied whole, 22 of them.
        std::copy(users.begin() + settings_start, users.begin() + settings_end, file.begin() + settings_start);
        const device_index names(installed);
        const device_place users_chip = selected_place(users);
        if (const auto key = key_at(users, users_chip)) {
            if (const auto place = names.find(*key, users_chip)) {
                set_selected_place(file, *place);
                upgrade.chip_kept = true;
            }
        }
        for (const device_place& place : device_places(users)) {
            const std::uint32_t id = chip_id_at(users, place.device_offset);
            const auto key = id != 0 ? key_at(users, place) : std::nullopt;
            const auto same_chip = key ? names.find(*key, place) : std::nullopt;
            // An ID already in the installed record is kept; places whose ID is 0 were skipped
            // before the name lookup.
            if (same_chip && chip_id_at(installed, same_chip->device_offset) == 0) {
                set_chip_id_at(file, same_chip->device_offset, id);
                ++upgrade.ids_carried;
            }
        }
    }
    // This is read from the result, so a refused or unmatched user's copy reports the installed
    // selection.
    if (const auto chosen = key_at(file, selected_place(file))) {
        upgrade.chip = chosen->device;
    }
    return upgrade;
}

}  // namespace vnt
