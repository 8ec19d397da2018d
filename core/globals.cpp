#include "core/globals.h"

#include "core/huge_pages.h"

namespace vnt {

wusb_def wusb;

namespace {
std::atomic<std::uint8_t> language_copy{0};
}  // namespace

std::uint8_t job_language() { return language_copy; }

void publish_job_language(std::uint8_t language) { language_copy = language; }

void set_job_language(std::uint8_t language)
{
    wusb.set_language(language);
    publish_job_language(language);
}

void sync_job_language() { language_copy = wusb.language(); }
work_def work;
std::array<wchar_t, 512> AppPath{};

// Zero-initialised statics live in .bss: untouched pages of the 512 MiB image
// buffer cost no memory. The image buffer starts on a huge-page boundary so
// that every 2 MiB block of it can be a huge page.
alignas(huge_page_size) std::array<std::uint8_t, user_buff_size> UserBuff{};
std::array<std::uint8_t, device_buff_size> device_buff{};
std::array<std::uint8_t, config_buff_size> config_buff{};
std::uint32_t CfgFileLen = 0;
std::array<std::uint8_t, app_buff_size> app_buff{};
std::array<std::uint8_t, main_core_buff_size> mainCore_buff{};
std::array<std::uint8_t, option1_buff_size> option1_buff{};
std::array<std::uint8_t, block_size> outBuff32k{};
std::array<std::uint8_t, block_size + 1> inBuff32k{};
std::array<std::uint8_t, packet_size> outBuff64{};
std::array<std::uint8_t, packet_size + 1> inBuff64{};
std::array<char, obj_path_size> ObjfilePath{};

fhead_def fhead;
manuf_def manuf;
device_def devi;
fhead_def sfhead;
manuf_def smanuf;
device_def sdevi;

pro_locat ProKeyLocat;

}  // namespace vnt
