/*
 * Builds the generated data tree: configuration files and the device database from the chip table
 * and register layouts, plus firmware images, feedback sounds and the data stamp. Each writer
 * returns error messages, empty on success, and stops at the first failed write, leaving the files
 * already written in place.
 */
#include "tools/data_tree.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>

#include "core/data_stamp.h"
#include "tools/chip_table.h"
#include "tools/device_database.h"
#include "tools/feedback_sounds.h"
#include "tools/file_output.h"
#include "tools/firmware_images.h"
#include "tools/register_layouts.h"

namespace vnt {

namespace fs = std::filesystem;

namespace {

std::optional<std::string> read_text(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    // Reads the whole file as raw bytes, without newline translation.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Files of layouts that no chip uses any more must not linger in the tree.
void remove_stale_config_files(const fs::path& dir, const std::vector<config_file>& keep)
{
    std::error_code error;
    // The error_code overloads make a missing directory or a failed removal end the loop or be
    // passed over silently.
    for (const auto& entry : fs::directory_iterator(dir, error)) {
        const auto name = entry.path().filename().string();
        const bool kept = std::any_of(keep.begin(), keep.end(), [&](const auto& f) { return f.name == name; });
        // Only .cfg files are removed; other files in the directory stay.
        if (!kept && entry.path().extension() == ".cfg")
            fs::remove(entry.path(), error);
    }
}

template <typename Files>
std::vector<std::string> write_all(const fs::path& dir, const Files& files)
{
    // Returns just the first failure's message; the files before it stay written.
    for (const auto& file : files)
        if (auto error = write_file_atomically(dir / file.name, file.bytes); !error.empty())
            return {error};
    return {};
}

}  // namespace

std::vector<std::string> write_device_files(const fs::path& chip_table, const fs::path& register_layouts,
                                            const fs::path& data_dir)
{
    const auto table_text = read_text(chip_table);
    if (!table_text)
        return {"cannot read " + chip_table.string()};
    const auto layouts_text = read_text(register_layouts);
    if (!layouts_text)
        return {"cannot read " + register_layouts.string()};
    const auto table = read_chip_table(*table_text);
    const auto layouts = read_register_layouts(*layouts_text);
    // Errors from both sources are reported together before anything is built or written.
    auto errors = table.errors;
    errors.insert(errors.end(), layouts.errors.begin(), layouts.errors.end());
    if (!errors.empty())
        return errors;
    const auto data = build_device_data(table.rows, layouts);
    if (!data.errors.empty())
        return data.errors;

    const auto config_dir = data_dir / "Config";
    for (const auto& file : data.config_files)
        if (auto error = write_file_atomically(config_dir / file.name, file.text); !error.empty())
            return {error};
    // Run after the writes, so the files just written are in the keep list and stay.
    remove_stale_config_files(config_dir, data.config_files);
    // The database goes last: the build takes it as the sign that the step is complete.
    if (auto error = write_file_atomically(data_dir / "device" / database_file_name, data.database); !error.empty())
        return {error};
    return {};
}

std::vector<std::string> write_firmware_files(const fs::path& core_dir)
{
    return write_all(core_dir, build_firmware_images());
}

std::vector<std::string> write_sound_files(const fs::path& sound_dir)
{
    return write_all(sound_dir, build_feedback_sounds());
}

std::vector<std::string> write_data_stamp(const fs::path& data_dir, const std::string& version)
{
    // The stamp is taken from the files as they are at this call.
    const auto stamp = stamp_of_tree(data_dir, version);
    if (!stamp)
        return {"cannot read every file under " + data_dir.string()};
    if (auto error = write_file_atomically(data_dir / data_stamp_relative, stamp->text()); !error.empty())
        return {error};
    return {};
}

}  // namespace vnt
