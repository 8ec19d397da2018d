// The device database file: loading, the selection it records, the
// selection dialog's lookups and the texts shown for each record, the job
// block filled from a selected record, and carrying settings between it and
// the installed database (an upgrade, a save of another run). The input is
// the whole file.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/app_dir.h"
#include "core/database.h"
#include "core/database_lookup.h"
#include "core/device_file_merge.h"
#include "core/device_file_places.h"
#include "core/device_file_upgrade.h"
#include "core/device_text.h"
#include "core/file_bytes.h"
#include "core/globals.h"
#include "core/job_fill.h"
#include "features/nand_tables.h"
#include "fuzz/support/fuzz_check.h"
#include "fuzz/support/scratch_files.h"

namespace {

using vnt::fuzz::require;

// Enough records to reach every lookup path without making a run slow.
constexpr std::uint32_t max_makers_visited = 16;
constexpr std::uint32_t max_devices_visited = 16;
constexpr std::uint32_t max_installed_makers = 3;
// Carrying settings indexes every chip of the input: larger inputs would
// slow every run down without reaching other code.
constexpr std::size_t max_carried_input = 32768;

std::string_view field_text(std::span<const std::uint8_t> field)
{
    const auto* chars = reinterpret_cast<const char*>(field.data());
    return {chars, static_cast<std::size_t>(std::find(chars, chars + field.size(), '\0') - chars)};
}

void show_device(const vnt::device_def& record)
{
    const std::string type = vnt::ret_Type_name(record);
    const std::string package = vnt::ret_Type_packing(record);
    require(type.size() < vnt::device_def::name_width + 1 && package.size() < vnt::device_def::name_width,
            "texts of a record come from its name field");
    vnt::ret_device_volt(record.volt());
    vnt::ret_flash_size(record.chip_size());
    vnt::manuf_Search(record, type);
    vnt::manuf_Search(record, package);
}

// What the selection dialog does: each maker by name, each of its devices by name.
void browse(std::uint32_t makers)
{
    vnt::sfhead = vnt::fhead;
    for (std::uint32_t i = 0; i < makers; ++i) {
        const std::uint64_t offset = vnt::sfhead.manuf_table() + std::uint64_t{i} * vnt::manuf_def::record_size;
        vnt::manuf_def maker;
        maker.assign(std::span<const std::uint8_t>(vnt::device_buff).subspan(offset, vnt::manuf_def::record_size));
        if (vnt::find_manuf_index_addr(field_text(maker.name())) != 0) {
            continue;
        }
        require(vnt::sfhead.sel_manuf_offset() + vnt::manuf_def::record_size <= vnt::device_file_length() &&
                    vnt::sfhead.sel_device_offset() + std::uint64_t{vnt::device_def::record_size} <=
                        vnt::device_file_length(),
                "a found maker and its first device lie in the file");
        const std::uint32_t devices = std::min(vnt::smanuf.device_count(), max_devices_visited);
        for (std::uint32_t d = 0; d < devices; ++d) {
            const std::uint64_t at = vnt::smanuf.first_device() + std::uint64_t{d} * vnt::device_def::record_size;
            vnt::device_def device;
            device.assign(std::span<const std::uint8_t>(vnt::device_buff).subspan(at, vnt::device_def::record_size));
            show_device(device);
            if (vnt::find_device_index_addr(field_text(device.name())) == 0) {
                show_device(vnt::sdevi);
            }
        }
    }
}

void fill_job_from_selection()
{
    vnt::fhead_devive_manuf_to_wusb();
    vnt::MXIC_Nand_To_Workdata(vnt::wusb);
    vnt::Winbond_Nand_To_Workdata(vnt::wusb);
    std::array<std::uint8_t, 4096> image{};
    require(vnt::clear_image_buffer(vnt::wusb, image) <= image.size(), "clearing stays within the image");
}

// The data tree's database cut to its first makers: enough chips for the
// properties below, without indexing every chip of the tree at every run.
const std::vector<std::uint8_t>& installed_database()
{
    static const auto file = [] {
        auto bytes = vnt::read_file_bytes(std::filesystem::path(VNT_FUZZ_DATA_DIR) / vnt::device_file_relative);
        require(bytes && bytes->size() >= vnt::fhead_def::record_size, "the data tree has a database");
        vnt::fhead_def head;
        head.assign(std::span<const std::uint8_t>(*bytes).first(vnt::fhead_def::record_size));
        head.set_manuf_count(std::min<std::uint32_t>(head.manuf_count(), max_installed_makers));
        std::ranges::copy(head.bytes(), bytes->begin());
        require(vnt::device_file_fault(*bytes) == nullptr && vnt::device_places(*bytes).size() >= 2,
                "the data tree's database is usable and has two chips");
        return *bytes;
    }();
    return file;
}

// The input as the user's copy in an upgrade, and as the file on disk when a
// run that loaded the installed database saves another language, chip and ID.
void carry_over(std::span<const std::uint8_t> file)
{
    const auto& installed = installed_database();
    const auto upgrade = vnt::upgrade_device_file(installed, file);
    require(upgrade.file.size() == installed.size() && vnt::device_file_fault(upgrade.file) == nullptr,
            "an upgrade yields a usable database of the installed layout");

    std::vector<std::uint8_t> ours = installed;
    ours[68] ^= 1;
    const vnt::device_place second = vnt::device_places(installed).at(1);
    vnt::set_selected_place(ours, second);
    vnt::set_chip_id_at(ours, second.device_offset, 0x123456);
    const auto merged = vnt::merge_device_file(installed, ours, file);
    require(vnt::device_file_fault(file) == nullptr
                ? vnt::device_file_fault(merged) == nullptr && merged.size() <= file.size()
                : merged == ours,
            "a save merges into a usable file and replaces any other");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    require(vnt::set_app_dir(vnt::fuzz::scratch_dir()), "the scratch folder is the application directory");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> file(data, size);
    vnt::fuzz::write_scratch_file(vnt::device_file_relative, file);
    const bool acceptable = size <= vnt::device_buff.size() && size > 0 && vnt::device_file_problem(file).empty();

    const std::uint32_t loaded = vnt::LoadDeviceFile();
    require((loaded != 0) == acceptable && (loaded == 0 || loaded == size),
            "exactly the files that pass the check load, whole");
    if (size <= max_carried_input) {
        carry_over(file);
    }
    if (loaded == 0) {
        return 0;
    }
    require(vnt::copy_selected_records(), "the selection of a loaded file names records in it");
    show_device(vnt::devi);
    fill_job_from_selection();
    browse(std::min(vnt::fhead.manuf_count(), max_makers_visited));
    return 0;
}
