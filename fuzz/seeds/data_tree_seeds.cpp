/*
 * Writes fuzz seed files built from the real data tree. write_data_tree_seeds first loads the
 * application directory, which fills the globals device_buff and fhead that every helper here
 * reads; the helpers depend on that order. It then adds the device database whole and cut to its
 * first three makers, one seed per distinct configuration file, and three project-file seeds saved
 * for the smallest chip of the database. Each seed_folder writes files into a named folder under
 * root, some of them led by prefix bytes.
 */
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "app/device_change.h"
#include "core/app_dir.h"
#include "core/database.h"
#include "core/globals.h"
#include "core/job_fill.h"
#include "files/project_file.h"
#include "fuzz/seeds/seed_folder.h"
#include "fuzz/seeds/seed_sets.h"
#include "fuzz/support/fuzz_check.h"
#include "fuzz/support/scratch_files.h"

namespace vnt::fuzz {
namespace {

std::span<const std::uint8_t> loaded_database()
{
    // Only the length the loaded database reports counts, not the whole buffer.
    return std::span<const std::uint8_t>(device_buff).first(device_file_length());
}

device_def device_at(std::uint64_t offset)
{
    device_def device;
    device.assign(loaded_database().subspan(offset, device_def::record_size));
    return device;
}

std::string field_text(std::span<const std::uint8_t> field)
{
    // Text up to the first zero byte, or the whole field if it has none.
    return {field.begin(), std::find(field.begin(), field.end(), std::uint8_t{0})};
}

// One seed per configuration file, led by the name and register count of a
// device that uses it.
void config_seeds(const std::filesystem::path& root, const std::filesystem::path& data_dir)
{
    const seed_folder seeds(root, "config_file");
    std::set<std::string> done;
    for (std::uint32_t i = 0; i < fhead.device_count(); ++i) {
        const device_def device = device_at(fhead.device_table() + std::uint64_t{i} * device_def::record_size);
        const std::string file = field_text(device.config_file());
        // Skips devices with no registers or no file name, and any file already seeded, since
        // insert reports false for a duplicate.
        if (device.config_count() == 0 || file.empty() || !done.insert(file).second) {
            continue;
        }
        // Prefix: register count, chip type, then the device name bytes.
        std::array<std::uint8_t, 2 + device_def::name_width> prefix{device.config_count(), device.chip_type()};
        std::ranges::copy(device.name(), prefix.begin() + 2);
        seeds.add(file, prefix, read_file(data_dir / config_folder / file));
    }
}

// The smallest chip of the database, with a manufacturer that lists it.
struct selection {
    std::uint32_t maker_offset;
    std::uint32_t device_offset;
};

std::optional<selection> smallest_chip()
{
    std::optional<selection> best;
    std::uint32_t best_size = 0;
    for (std::uint32_t m = 0; m < fhead.manuf_count(); ++m) {
        const std::uint32_t maker_offset = fhead.manuf_table() + m * static_cast<std::uint32_t>(manuf_def::record_size);
        manuf_def maker;
        maker.assign(loaded_database().subspan(maker_offset, manuf_def::record_size));
        for (std::uint32_t d = 0; d < maker.device_count(); ++d) {
            const std::uint32_t offset = maker.first_device() + d * static_cast<std::uint32_t>(device_def::record_size);
            const std::uint32_t size = device_at(offset).chip_size();
            // Chips of size zero are ignored. The strict comparison keeps the first chip found
            // among equal sizes.
            if (size != 0 && (!best || size < best_size)) {
                best = selection{maker_offset, offset};
                best_size = size;
            }
        }
    }
    return best;
}

// The database cut to its first makers, whose devices lead the device
// table, with the first chip selected: a small one, for the properties that
// look at every chip of the input.
std::vector<std::uint8_t> first_makers_database(std::uint32_t makers)
{
    const auto file = loaded_database();
    fhead_def head = fhead;
    std::uint32_t devices = 0;
    for (std::uint32_t m = 0; m < makers; ++m) {
        manuf_def maker;
        maker.assign(file.subspan(head.manuf_table() + m * manuf_def::record_size, manuf_def::record_size));
        // The devices of these makers are assumed to lead the device table, so their total sets
        // where the cut ends. For example, makers with 5, 3 and 4 devices give 12 device records.
        devices += maker.device_count();
    }
    head.set_manuf_count(makers);
    head.set_device_count(devices);
    head.set_sel_manuf_index(0);
    head.set_sel_device_index(0);
    head.set_sel_manuf_offset(head.manuf_table());
    head.set_sel_device_offset(head.device_table());
    std::vector<std::uint8_t> cut(file.begin(), file.begin() + head.device_table() + devices * device_def::record_size);
    // The edited header replaces the original one at the start of the cut copy.
    std::ranges::copy(head.bytes(), cut.begin());
    // An empty problem text means the cut file passes the same checks as a database file.
    require(device_file_problem(cut).empty(), "the first makers make a database of their own");
    return cut;
}

void project_seeds(const std::filesystem::path& root)
{
    const auto chip = smallest_chip();
    require(chip.has_value(), "the database lists a chip");
    // The selection goes into fhead, then the selected records are copied and the app file is
    // loaded for that chip.
    fhead.set_sel_manuf_offset(chip->maker_offset);
    fhead.set_sel_device_offset(chip->device_offset);
    require(copy_selected_records() && LoadAppFile() != 0, "the smallest chip can be selected");
    fhead_devive_manuf_to_wusb();
    clear_image_buffer();
    // The image is cleared and then given known text, so the saved project has fixed content.
    std::ranges::copy(std::string_view("project seed image"), UserBuff.begin());

    const auto path = scratch_dir() / "seed.V5P";
    const log_lines log = save_project(path);
    // A save counts as done when its first log line is marked ok.
    require(!log.empty() && log.front().colour == log_colour::ok, "the project is saved");
    const seed_folder seeds(root, "project_file");
    // Both seeds hold the same file and differ only in their one leading byte, 0 or 1.
    const std::array<std::uint8_t, 1> as_saved{0};
    const std::array<std::uint8_t, 1> sum_fixed{1};
    const std::vector<std::uint8_t> file = read_file(path);
    seeds.add("saved.V5P", as_saved, file);
    seeds.add("sum-fixed.V5P", sum_fixed, file);

    // The compact form: the header block unscrambled, then what precedes it.
    const std::size_t header_at = file.size() - project_tail_size;
    std::vector<std::uint8_t> compact(file.begin() + static_cast<std::ptrdiff_t>(header_at),
                                      file.begin() + static_cast<std::ptrdiff_t>(header_at + project_header_size));
    XORS_V5P(compact);
    compact.insert(compact.end(), file.begin(), file.begin() + static_cast<std::ptrdiff_t>(header_at));
    const std::array<std::uint8_t, 1> compact_sum_fixed{3};
    seeds.add("compact.V5P", compact_sum_fixed, compact);
}

}  // namespace

void write_data_tree_seeds(const std::filesystem::path& root, const std::filesystem::path& data_dir)
{
    // The data tree must load and its device change must be applied before the globals can be
    // read.
    require(set_app_dir(data_dir) && app::start_up().device.applied, "the data tree loads");
    const seed_folder databases(root, "device_database");
    databases.add("vanto32.dev", loaded_database());
    databases.add("first-makers.dev", first_makers_database(3));
    config_seeds(root, data_dir);
    project_seeds(root);
}

}  // namespace vnt::fuzz
