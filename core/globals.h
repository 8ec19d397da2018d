// The process-wide records and buffers. They are zero at start and live as
// long as the process; the Parts of the program that own each one say who
// writes it and when.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "core/db_records.h"
#include "core/wusb.h"

namespace vnt {

// The largest chip, 4 Gbit.
inline constexpr std::uint32_t largest_chip_size = 512u << 20;
// The largest chip plus the project trailer (3072 spare + 3072 header +
// 65536 firmware).
inline constexpr std::size_t user_buff_size = 536942592;
inline constexpr std::size_t project_spare_size = 3072;
inline constexpr std::size_t project_header_size = 3072;
inline constexpr std::size_t app_firmware_size = 65536;
static_assert(user_buff_size == largest_chip_size + project_spare_size + project_header_size + app_firmware_size);

inline constexpr std::size_t device_buff_size = 4u << 20;
inline constexpr std::size_t config_buff_size = 128u << 10;
inline constexpr std::size_t app_buff_size = 128u << 10;
inline constexpr std::size_t main_core_buff_size = 128u << 10;
inline constexpr std::size_t option1_buff_size = 4u << 10;
inline constexpr std::size_t block_size = 32768;
inline constexpr std::size_t packet_size = 64;
inline constexpr std::size_t obj_path_size = 256;
inline constexpr std::size_t obj_path_max_chars = 100;

// Application context: the application directory as a zero-terminated
// narrow (UTF-8) string at its start.
struct work_def {
    std::array<char, 576> app_dir{};
};
static_assert(sizeof(work_def) == 576);

// Screen positions of the Erase, Blank Check, Program and Verify buttons.
struct pro_locat {
    struct point {
        std::int32_t x = 0, y = 0;
    };
    std::array<point, 4> keys{};
};

extern wusb_def wusb;

// The language byte of `wusb` (178) as messages read it. The operator may
// switch the language while a command runs, and the worker must not read
// the job block while the front end writes it, so messages go by this copy:
// set_job_language writes the byte and the copy; publish_job_language only
// the copy (the byte follows once the job block is free); sync_job_language
// refreshes the copy after the job block was filled anew.
std::uint8_t job_language();
void set_job_language(std::uint8_t language);
void publish_job_language(std::uint8_t language);
void sync_job_language();
extern work_def work;
extern std::array<wchar_t, 512> AppPath;

extern std::array<std::uint8_t, user_buff_size> UserBuff;
extern std::array<std::uint8_t, device_buff_size> device_buff;
extern std::array<std::uint8_t, config_buff_size> config_buff;
extern std::uint32_t CfgFileLen;
extern std::array<std::uint8_t, app_buff_size> app_buff;
extern std::array<std::uint8_t, main_core_buff_size> mainCore_buff;
extern std::array<std::uint8_t, option1_buff_size> option1_buff;
extern std::array<std::uint8_t, block_size> outBuff32k;
extern std::array<std::uint8_t, block_size + 1> inBuff32k;
extern std::array<std::uint8_t, packet_size> outBuff64;
extern std::array<std::uint8_t, packet_size + 1> inBuff64;
extern std::array<char, obj_path_size> ObjfilePath;

// Current database records, and the selection dialog's working copies.
extern fhead_def fhead;
extern manuf_def manuf;
extern device_def devi;
extern fhead_def sfhead;
extern manuf_def smanuf;
extern device_def sdevi;

extern pro_locat ProKeyLocat;

}  // namespace vnt
