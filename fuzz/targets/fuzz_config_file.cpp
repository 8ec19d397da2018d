// The configuration description file: finding a device's section, reading
// its bit labels and function texts, counting its registers, and building
// the register descriptions of the job block from it. Input: register count,
// interface type, the 32-byte device name field, then the file text.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/db_records.h"
#include "core/wusb.h"
#include "features/config_names.h"
#include "features/config_section.h"
#include "fuzz/support/fuzz_check.h"

namespace {

using vnt::fuzz::require;

constexpr std::size_t header_bytes = 2 + vnt::device_def::name_width;
// Bytes of the job block the configuration file may change: the register
// count and the descriptions with the quad-enable fields.
constexpr std::size_t register_count_offset = 88;
constexpr std::size_t descriptions_first = 644;
constexpr std::size_t descriptions_end = 968;

bool only_config_area_changed(const vnt::wusb_def& before, const vnt::wusb_def& after)
{
    const auto a = before.bytes();
    const auto b = after.bytes();
    for (std::size_t i = 0; i < a.size(); ++i) {
        const bool allowed = i == register_count_offset || (i >= descriptions_first && i < descriptions_end);
        if (!allowed && a[i] != b[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < header_bytes) {
        return 0;
    }
    const std::size_t registers = data[0] % (vnt::max_config_registers + 2);
    vnt::device_def device;
    device.set_chip_type(data[1]);
    device.set_config_count(static_cast<std::uint8_t>(registers));
    std::copy_n(data + 2, vnt::device_def::name_width, device.name().begin());
    const std::span<const std::uint8_t> text(data + header_bytes, size - header_bytes);

    vnt::CfgDevNameLen(device.name());
    vnt::CfgDevNameLen2(device.name());
    const std::size_t at = vnt::find_device_section(text, device.name());
    vnt::config_bit_texts bits;
    if (at != 0 && vnt::CfgOutData(text, at, registers, bits) == 1) {
        for (std::size_t i = 0; i < vnt::config_bit_count; ++i) {
            require(bits.bit_name[i].size() <= text.size() && bits.bit_fun_name[i].size() <= text.size(),
                    "every label and function text comes from the file");
        }
    }
    const std::uint32_t counted = vnt::Find_Config_Byte_Long(text, device.name());
    require(at != 0 || counted == 0, "registers are counted only in a section that exists");

    vnt::wusb_def job;
    job.set_chip_type(data[1]);
    job.set_has_config(static_cast<std::uint8_t>(registers));
    const vnt::wusb_def before = job;
    vnt::verify_current_config_byte_long(text, device, job);
    vnt::config_descriptions names;
    vnt::Set_Config_Load(text, device, job, names);
    require(only_config_area_changed(before, job), "the file changes only the register fields of the job");
    for (std::size_t reg = 0; reg < vnt::max_config_registers; ++reg) {
        for (std::size_t bit = 0; bit < vnt::bits_per_register; ++bit) {
            require(names.str_list[reg][bit].size() <= vnt::max_description, "descriptions keep their width");
        }
    }
    return 0;
}
