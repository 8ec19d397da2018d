// Small device databases built in memory, and a temporary application
// directory to load them from.
#pragma once

#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/app_dir.h"
#include "core/db_records.h"
#include "core/wusb.h"

namespace vnt::testing {

// A NOR record by default, named with at most name_width characters and with no terminator when
// the name fills the field. The companion names app.bin and chip.cfg and the size 4096 are the
// same for every record.
inline device_def make_device(std::string_view name, std::uint8_t type = chip_spi_nor)
{
    device_def dev;
    std::ranges::copy(name.substr(0, device_def::name_width), dev.name().begin());
    std::ranges::copy(std::string_view("app.bin"), dev.app_file().begin());
    std::ranges::copy(std::string_view("chip.cfg"), dev.config_file().begin());
    dev.set_chip_size(4096);
    dev.set_chip_type(type);
    return dev;
}

// One manufacturer and its devices, in the order they go into the device table.
struct test_manuf {
    std::string name;
    std::vector<device_def> devices;
};

// `count` devices named "<prefix>0", "<prefix>1", ...
inline std::vector<device_def> numbered_devices(std::string_view prefix, int count)
{
    // For example, ("A", 2) gives A0 and A1.
    std::vector<device_def> devices;
    for (int i = 0; i < count; ++i) {
        devices.push_back(make_device(std::string(prefix) + std::to_string(i)));
    }
    return devices;
}

inline std::uint32_t device_offset(std::size_t table_index)
{
    // table_index counts across all manufacturers: with Alpha (2 devices) and Beta (3 devices),
    // Beta's third device is index 4.
    return static_cast<std::uint32_t>(db_device_table_offset + table_index * device_def::record_size);
}

inline std::uint32_t manuf_offset(std::size_t index)
{
    return static_cast<std::uint32_t>(db_manuf_table_offset + index * manuf_def::record_size);
}

// A complete database file selecting device `sel_device` of manufacturer `sel_manuf`.
inline std::vector<std::uint8_t> make_database(const std::vector<test_manuf>& makers, std::uint32_t sel_manuf = 0,
                                               std::uint32_t sel_device = 0)
{
    // All devices follow one another from db_device_table_offset in manufacturer order, and the
    // file ends right after the last one.
    std::size_t device_count = 0;
    for (const auto& m : makers) {
        device_count += m.devices.size();
    }
    std::vector<std::uint8_t> file(db_device_table_offset + device_count * device_def::record_size);
    fhead_def head;
    head.set_manuf_table(db_manuf_table_offset);
    head.set_device_table(db_device_table_offset);
    head.set_manuf_count(static_cast<std::uint32_t>(makers.size()));
    head.set_device_count(static_cast<std::uint32_t>(device_count));
    std::size_t next_device = 0;
    for (std::size_t i = 0; i < makers.size(); ++i) {
        manuf_def maker;
        std::ranges::copy(std::string_view(makers[i].name).substr(0, manuf_def::name_width), maker.name().begin());
        // Every manufacturer points at where its devices begin, even one that has none.
        maker.set_first_device(device_offset(next_device));
        maker.set_device_count(static_cast<std::uint32_t>(makers[i].devices.size()));
        // sel_device counts within the manufacturer: (2, 9) with makers of 2, 5 and 12 devices
        // picks table index 7 + 9 = 16. A sel_manuf past the list leaves the selection fields
        // unset.
        if (i == sel_manuf) {
            head.set_sel_manuf_index(sel_manuf);
            head.set_sel_manuf_offset(manuf_offset(i));
            head.set_sel_device_index(sel_device);
            head.set_sel_device_offset(device_offset(next_device + sel_device));
        }
        std::ranges::copy(maker.bytes(), file.begin() + manuf_offset(i));
        for (const auto& dev : makers[i].devices) {
            std::ranges::copy(dev.bytes(), file.begin() + device_offset(next_device++));
        }
    }
    // The header goes in last, once its counts and selection are all set.
    std::ranges::copy(head.bytes(), file.begin());
    return file;
}

// The header of a database file, to change it in place.
template <typename Change>
void edit_header(std::vector<std::uint8_t>& file, Change change)
{
    // The file must hold at least record_size bytes; the changed header is written back over them.
    fhead_def head;
    head.assign(std::span(file).first(fhead_def::record_size));
    change(head);
    std::ranges::copy(head.bytes(), file.begin());
}

inline void write_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes)
{
    // Creates missing parent folders and replaces any file already there.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<std::uint8_t> read_file(const std::filesystem::path& path)
{
    // A missing file reads as empty.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// For app_dir_sources::writable: an installation the user cannot write.
inline bool never_writable(const std::filesystem::path&) { return false; }

// A fresh folder, removed again at the end of the test.
class temp_dir {
public:
    temp_dir()
    {
        // mkdtemp replaces the XXXXXX in the string itself and creates the folder.
        std::string pattern = (std::filesystem::temp_directory_path() / "vnt-core-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    temp_dir(const temp_dir&) = delete;
    temp_dir& operator=(const temp_dir&) = delete;
    // Removes the folder along with everything the tests wrote into it.
    ~temp_dir() { std::filesystem::remove_all(path_); }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// A temporary folder recorded as the application directory.
class temp_app_dir : public temp_dir {
public:
    // The destructor clears the application directory again, so later tests do not use a removed
    // folder.
    temp_app_dir() { set_app_dir(path()); }
    ~temp_app_dir() { set_app_dir({}); }
    void write(std::string_view relative, std::span<const std::uint8_t> bytes) const
    {
        write_file(path() / relative, bytes);
    }
};

}  // namespace vnt::testing
