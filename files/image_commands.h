// The "Load file" and "Save File" commands without their dialogs: the front
// end asks for the path and filter, calls these, and shows the results.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "core/file_save/save_failure.h"
#include "core/log_line.h"

namespace vnt {

struct hex_read_result;

// The dialogs' filter "Bin files (*.bin)|*.bin|Intel Hex files (*.hex)|*.hex|All files (*.*)|*.*".
enum image_filter : int { filter_bin = 1, filter_hex = 2, filter_all = 3 };
inline constexpr const char* image_filter_text =
    "Bin files (*.bin)|*.bin|Intel Hex files (*.hex)|*.hex|All files (*.*)|*.*";

struct image_load_result {
    bool loaded = false;
    std::uint32_t length = 0;  // bytes loaded: the highest address the file fills + 1
    // False when the file was refused for reaching past the chip and its
    // security registers.
    bool fits = true;
    std::string data_file;        // data-file field: the path, empty on failure
    std::string file_sum_text;    // file checksum field, empty on failure
    std::string buffer_sum_text;  // buffer checksum field, empty on failure
    log_lines log;
};

// Loads an image into UserBuff for the current device (devi, wusb): reads
// the file whole, as Intel HEX when the HEX filter or a ".hex" name (any
// letter case) chose it or its first line is a HEX record, else as binary;
// then blanks the chip's range, stores the file, sets prog_len and the
// checksums. A file that cannot be read whole, or does not fit the chip and
// its security registers, is refused and changes nothing.
image_load_result OpenfileBinHex(const std::filesystem::path& path, int filter);

// Why a HEX file could not be read, naming the line where that is known.
std::string hex_error_text(const hex_read_result& result, bool chinese);

struct image_save_result {
    std::filesystem::path path;           // the name actually written
    std::optional<save_failure> failure;  // why it was not, when it was not
    log_lines log;

    bool saved() const { return !failure; }
};

// Saves the chip image (and the security area when on) from UserBuff under
// exactly `path`, replacing the file only once the new one is complete. A
// failure is logged as "Save file = fail ! <path>: <reason>".
image_save_result save_image_file(const std::filesystem::path& path, bool hex);

// save_image_file under the name a save dialog completes: filter_hex as
// Intel HEX with ".hex" added, the others as binary with ".bin" added,
// unless the name has an extension of its own.
image_save_result SavefileBinHex(const std::filesystem::path& name, int filter);

}  // namespace vnt
