// Project files (".V5P"): a whole job in one file.
//
//   0          S      chip image (UserBuff 0 .. S-1), S = the device's chip size
//   S          3072   UserBuff S .. S+3071: the security-register area and what follows it
//   S + 3072   3072   header block, scrambled: job block (2048), database header
//                     (256), 0xFF, and at 3068 the u32 sum of bytes 0..3055
//   S + 6144   65536  the chip family's programmer firmware (app_buff)
//
// A reader finds the header block 68608 bytes before the end of the file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "core/log_line.h"
#include "core/wusb.h"
#include "features/programming_area.h"

namespace vnt {

inline constexpr std::size_t project_trailer_size = 71680;  // spare + header block + firmware
inline constexpr std::size_t project_tail_size = 68608;     // header block + firmware
inline constexpr std::size_t project_sum_span = 3056;
inline constexpr std::size_t project_sum_offset = 3068;
inline constexpr const char* project_file_filter = "Tarvel V5P files (*.V5P)|*.V5P";

// Copies the automatic-sequence flags into the stand-alone copies (job
// block bytes 325..329 into 261..265).
void Item_save(wusb_def& job);

// Scrambles (or unscrambles: the same steps) a header block with the first
// 32 bytes of the mixing table.
void XORS_V5P(std::span<std::uint8_t> block);

// Saves the current job (UserBuff, wusb, fhead, app_buff) for the current
// device to `path` as given. Returns the log lines.
log_lines save_project(const std::filesystem::path& path);

// The Auto-page operation boxes after a project was opened; nothing for
// MCU chips, whose boxes stay as they are.
struct project_item_states {
    std::array<check_box_state, 5> steps;  // erase, blank, program, verify, write configuration
    check_box_state security;
    bool read_id_enabled = false;
};

// Keeps each loaded Auto-page step only where the current device (`devi`)
// supports it, clearing the job block's flag otherwise.
std::optional<project_item_states> LoadProject_proItemDisp_init(wusb_def& job);

struct project_open_result {
    bool loaded = false;
    bool companions_loaded = false;  // false when LoadProjectFile stopped at a companion file
    log_lines log;
    std::string data_file;        // data-file field: the path
    std::string file_sum_text;    // file checksum field
    std::string buffer_sum_text;  // buffer checksum field
    std::optional<project_item_states> items;
    programming_area_view area;
};

// Opens a project. A file that is too short or too long, whose header block
// fails its sum, or whose selected manufacturer and device offsets do not
// name records of the loaded database is refused with "loadFile = fail !"
// and changes nothing. Otherwise the image, job block, header (except its
// first 44 bytes) and firmware are taken over and LoadProjectFile applies them.
project_open_result open_project(const std::filesystem::path& path);

// Applies a loaded header and job block: makes the selected records
// current, reloads the companion files (the device's register defaults
// replace the saved values), recomputes the NAND fields, the Auto-page
// steps, the programming area and the register descriptions, adding any
// warning to the log. A companion file that fails ends it (false) with its
// message replacing the log.
bool LoadProjectFile(project_open_result& result);

}  // namespace vnt
