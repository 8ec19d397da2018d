// Rules that tie a loaded image to the selected chip: file names, the saved
// length, the programming length and the buffer checksums.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/wusb.h"

namespace vnt {

enum image_name_kind : int { name_bin = 1, name_hex = 2, name_as_typed = 4 };

// Appends ".bin" (kind 1) or ".hex" (kind 2) unless the name has an
// extension of its own: longer than 4 characters with "." as its 4th- or
// 5th-last character.
std::string FileNameAutoAddBinHex(int kind, std::string name);

// True when the name ends in ".hex" in any letter case: such files are read
// and written as Intel HEX when no format was chosen.
bool has_hex_ending(std::string_view name);

// Records the path of the file just opened in ObjfilePath: its first 100
// bytes, cut back to a UTF-8 character boundary, zero-terminated.
void remember_object_path(const std::string& path);

// Bytes a save writes: the chip size, plus the security area when it is on.
std::uint32_t image_save_length(const wusb_def& job);
// The part of UserBuff a save of the current job writes (as much of
// image_save_length as the buffer holds).
std::span<const std::uint8_t> saved_image();

// The job block's prog_len after loading `loaded` bytes into a buffer whose
// first `device_size` bytes were blank; `image` is the buffer.
std::uint32_t programming_length(std::uint32_t loaded, std::uint32_t device_size, const wusb_def& job,
                                 std::span<const std::uint8_t> image);

// Chip size as captured at the last load (device record field 76).
extern std::uint32_t DevicebuffSize;

// Recomputes wusb.flash_sum and wusb.secreg_sum over UserBuff for the
// current device; returns the buffer checksum field's text.
std::string userDataCheckSum();

}  // namespace vnt
