// The device database file (`device/vanto32.dev`, also the settings store)
// and the programmer firmware and configuration files found through it.
// Loaders return the number of bytes read, 0 meaning failure; savers return
// 0 for success and 1 for failure.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

#include "core/file_save/save_failure.h"
#include "core/load_messages.h"

namespace vnt {

inline constexpr std::size_t app_firmware_save_size = 65536;
inline constexpr std::size_t main_core_save_size = 131072;

// Reads the whole file into `buffer`. 0 when it cannot be read, is empty or
// is larger than `buffer`; the buffer is then not to be trusted.
std::uint32_t LoadFile(const std::filesystem::path& name, std::span<std::uint8_t> buffer);

// LoadFile for a path typed or chosen in the user interface (UTF-16).
std::uint32_t LoadNetFile(std::u16string_view path, std::span<std::uint8_t> buffer);

// Replaces the file with `data` (replace_file), so a failed save leaves the old file.
std::uint32_t SaveFile(const std::filesystem::path& name, std::span<const std::uint8_t> data);

// Why these database bytes cannot be used (a table, a manufacturer's devices
// or the selected records lying outside them); empty when they can.
std::string_view device_file_problem(std::span<const std::uint8_t> file);
// The same in both languages; null when the bytes can be used.
const bi_text* device_file_fault(std::span<const std::uint8_t> file);

// Why the database of the application directory cannot be loaded: no
// folder, no file, unreadable, empty or too large, or device_file_fault.
// Null when it can be.
const bi_text* device_file_load_fault();

// Loads the database into `device_buff` and makes the selection it records
// current (`fhead`, `manuf`, `devi`). A database that fails
// device_file_problem counts as not loaded.
std::uint32_t LoadDeviceFile();

// Bytes of `device_buff` that hold the loaded database; 0 before a successful load.
std::uint32_t device_file_length();

// Zeroes `device_buff`, writing only the part loads have used: the rest is
// still zero and its pages stay untouched.
void clear_device_buffer();

// Makes the records that `fhead` selects (offsets 52 and 56) current in
// `manuf` and `devi`. False, with nothing changed, when either lies outside
// the loaded database (a project file can bring any offsets).
bool copy_selected_records();

// Writes `fhead` into `device_buff` and the database (12288 + 128 x device
// count bytes) back to its file: under a lock on the file, only the fields
// changed since this process loaded or last saved it go over what the file
// holds now (save_device_file_merged). Refuses (ENODATA) when no database is
// loaded, so that a file that failed to load is never overwritten. Nothing
// when saved, otherwise why not.
std::optional<save_failure> save_device_file();
// save_device_file: 0 when saved, 1 when not.
std::uint32_t SaveDeviceFile();

// The chip family's application firmware (`Core/` + device field 32) into
// `app_buff`, the core firmware `Core/Main.core` into `mainCore_buff`, the
// configuration description (`Config/` + device field 52) into `config_buff`
// with its length in `CfgFileLen`.
std::uint32_t LoadAppFile();
std::uint32_t LoadMainCoreFile();
std::uint32_t LoadConfigFile();

// Writes 65536 bytes of `app_buff` / 131072 bytes of `mainCore_buff` back.
std::uint32_t SaveAppFile();
std::uint32_t SaveMainCoreFile();

}  // namespace vnt
