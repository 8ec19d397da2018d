// Writing the generated data tree: each step checks all of its input first
// and writes nothing when anything is wrong; every file is replaced whole.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vnt {

// device/vanto32.dev and Config/*.cfg under data_dir from the chip table and
// the register layouts. Returns the problems found; empty on success.
std::vector<std::string> write_device_files(const std::filesystem::path& chip_table,
                                            const std::filesystem::path& register_layouts,
                                            const std::filesystem::path& data_dir);

// Main.core and the family application images into core_dir.
std::vector<std::string> write_firmware_files(const std::filesystem::path& core_dir);

// The four feedback sounds into sound_dir.
std::vector<std::string> write_sound_files(const std::filesystem::path& sound_dir);

// The stamp (data.stamp) of every other file under data_dir, naming the
// package version: the program refreshes users' copies of the tree when it
// changes.
std::vector<std::string> write_data_stamp(const std::filesystem::path& data_dir, const std::string& version);

}  // namespace vnt
