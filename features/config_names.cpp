/*
 * Builds the descriptions of up to three configuration registers, one per bit, and keeps them
 * twice: as display strings in a config_descriptions and as fixed 10-byte fields in the job block,
 * next to the quad-enable bytes. Set_Config_Load finds the device's section of the configuration
 * text and parses it with CfgOutData. It then runs each function text through TransSTR, and
 * store_description writes both copies. With no section, load_default_descriptions writes
 * placeholder names instead. verify_current_config_byte_long compares the job block's register
 * count with the count taken from the file and rewrites it when they differ.
 */
#include "features/config_names.h"

#include <algorithm>
#include <utility>

#include "core/bi_text.h"

namespace vnt {

namespace {

constexpr std::size_t description_table_offset = 644;
constexpr std::size_t description_width = 10;
// 80 bytes per register (eight 10-byte descriptions), so the register tables start at 644, 724 and
// 804.
constexpr std::size_t register_table_size = bits_per_register * description_width;
constexpr std::size_t qe_known_offset = 964;
constexpr std::size_t qe_register_offset = 965;
constexpr std::size_t qe_bit_offset = 966;
constexpr std::size_t qe_count_offset = 967;

constexpr bi_text config_not_found{"Warning:Coing.not found，please contact then manufact.to add。",
                                   "敬告: 没有找到配置，请联系厂家增加。"};
constexpr bi_text config_length_differs{"Warning: Different config lengths!", "敬告: 配置长度不同!"};

// TransSTR compares names exactly, in table order, so the first equal name wins; names not listed
// are shown as the file writes them.
constexpr std::pair<std::string_view, std::string_view> descriptions[] = {
    {"(R)", "Reserve"},
    {"TB", "Top/Botton Write Protect(TB)"},
    {"SEC", "Sector/Block Protect(SEC)"},
    {"SUS", "Suspend Status(SUS)"},
    {"WPS", "Write Protect Selection (WPS)"},
    {"ADP", "Power-up Address Mode (ADP)"},
    {"ADS", "Currect Address Mode (ADS)"},
    {"HOLD/RST", "Hold/Reset Pin Function (HOLD/RST)"},
    {"DRV1", "Output Driver Strength (DRV1)"},
    {"DRV0", "Output Driver Strength (DRV0)"},
    {"BP0", "Block Protect(BP0)"},
    {"BP1", "Block Protect(BP1)"},
    {"BP2", "Block Protect(BP2)"},
    {"BP3", "Block Protect(BP3)"},
    {"BP4", "Block Protect(BP4)"},
    {"BP5", "Block Protect(BP5)"},
    {"LB", "Security Register LOCK (LB)"},
    {"LB1", "Security Register LOCK (LB1)"},
    {"LB2", "Security Register LOCK (LB2)"},
    {"LB3", "Security Register LOCK (LB3)"},
    {"LB4", "Security Register LOCK (LB4)"},
    {"LB5", "Security Register LOCK (LB5)"},
    {"CMP", "Complement Protect (CMP)"},
    {"SRP", "Status Register Protect (SRP)"},
    {"SRP0", "Status Register Protect (SRP0)"},
    {"SRP1", "Status Register Protect (SRP1)"},
    {"WEL", "Write Enable Bit(WEL)"},
    {"WIP", "Write In Progress Bit(WIP)"},
    {"BUSY", "Device Busy Bit(BUSY)"},
    {"QE", "Quad Enable Bit(QE)"},
    {"SRWD", "Status Register Write Disable (SRWD)"},
};

std::size_t description_offset(std::size_t reg, std::size_t bit)
{
    // Register index 0 is register 1. Example: register index 1, bit 3 gives 644 + 1 * 80 + 3 * 10
    // = 754.
    return description_table_offset + reg * register_table_size + bit * description_width;
}

// Stores a description in the register's table of `out` (up to 63 characters)
// and its first 10 bytes, zero-filled, in the job block.
void store_description(wusb_def& job, config_descriptions& out, std::size_t reg, std::size_t bit, std::string_view text)
{
    // The display copy keeps up to max_description characters, the job copy only description_width
    // bytes.
    out.str_list[reg][bit] = std::string(text.substr(0, max_description));
    auto field = job.field(description_offset(reg, bit), description_width);
    // The field is zero-filled first so a shorter text leaves nothing of the previous one;
    // "HOLD/RST" stores 8 bytes and 2 zeros, while a text of 10 or more bytes fills the field with
    // no zero after it.
    std::fill(field.begin(), field.end(), std::uint8_t{0});
    std::copy_n(text.begin(), std::min(text.size(), description_width), field.begin());
}

void load_default_descriptions(wusb_def& job, config_descriptions& out)
{
    // Register 1 always gets BUSY at bit 0 and WEL at bit 1, and "(R)" at the other six bits.
    for (std::size_t bit = 0; bit < bits_per_register; ++bit)
        store_description(job, out, 0, bit, bit == 0 ? "BUSY" : bit == 1 ? "WEL" : "(R)");
    // Without a section nothing is known of registers 2 and 3 either: show
    // them reserved, except where the count says the device has only one
    // (or two) registers.
    const std::uint8_t count = job.has_config();
    if (count != 1) {
        for (std::size_t bit = 0; bit < bits_per_register; ++bit)
            store_description(job, out, 1, bit, "(R)");
    }
    if (count != 1 && count != 2) {
        for (std::size_t bit = 0; bit < bits_per_register; ++bit)
            store_description(job, out, 2, bit, "(R)");
    }
    // The count is recorded, the quad-enable bit is marked unknown, and its register and bit are
    // cleared, so quad_enable_known reads 0 after a default load.
    job.put_u8(qe_count_offset, count);
    job.put_u8(qe_known_offset, 0);
    job.put_u8(qe_register_offset, 0);
    job.put_u8(qe_bit_offset, 0);
}

}  // namespace

// reg is 0-based here, unlike the 1-based register stored at offset 965.
std::span<const std::uint8_t> config_wusb_description(const wusb_def& job, std::size_t reg, std::size_t bit)
{
    return job.field(description_offset(reg, bit), description_width);
}

std::uint8_t quad_enable_known(const wusb_def& job) { return job.u8(qe_known_offset); }
std::uint8_t quad_enable_register(const wusb_def& job) { return job.u8(qe_register_offset); }
std::uint8_t quad_enable_bit(const wusb_def& job) { return job.u8(qe_bit_offset); }
std::uint8_t quad_enable_count(const wusb_def& job) { return job.u8(qe_count_offset); }

std::string_view TransSTR(std::string_view function)
{
    // Linear search. The result views either the table or `function` itself, so the caller must
    // copy it before that string changes.
    for (const auto& [name, description] : descriptions) {
        if (name == function)
            return description;
    }
    return function;
}

void Set_Config_Load(std::span<const std::uint8_t> text, const device_def& dev, wusb_def& job, config_descriptions& out)
{
    // Emptied before anything else, so both the no-section path and a failed parse leave out.bits
    // empty.
    out.bits = {};
    const std::size_t pos = find_device_section(text, dev.name());
    // A found section's position is at least two past a brace and so never 0; 0 means no section.
    if (pos == 0) {
        load_default_descriptions(job, out);
        return;
    }
    // The device's count is capped at 3, the size of the tables in out and in the job block;
    // registers beyond it keep their old descriptions.
    const std::size_t registers = std::min<std::size_t>(dev.config_count(), max_config_registers);
    config_bit_texts parsed;
    // On a malformed section the descriptions and the job block bytes stay as they were.
    if (CfgOutData(text, pos, registers, parsed) == 0)
        return;
    out.bits = parsed;
    // Cleared before the scan, so a section without a QE text leaves the bit unknown, and then the
    // count byte at 967 is not rewritten.
    job.put_u8(qe_known_offset, 0);
    for (std::size_t reg = 0; reg < registers; ++reg) {
        for (std::size_t k = 0; k < bits_per_register; ++k) {
            // Entries come in file order with bit 7 first: k = 0 is bit 7 and k = 7 is bit 0.
            const std::string& function = parsed.bit_fun_name[reg * bits_per_register + k];
            const std::size_t bit = bits_per_register - 1 - k;
            store_description(job, out, reg, bit, TransSTR(function));
            // Any text beginning with QE counts, and if several do, the last in file order
            // decides. The register is stored 1-based: reg 0 is stored as 1.
            if (function.starts_with("QE")) {
                job.put_u8(qe_count_offset, job.has_config());
                job.put_u8(qe_known_offset, 1);
                job.put_u8(qe_register_offset, static_cast<std::uint8_t>(reg + 1));
                job.put_u8(qe_bit_offset, static_cast<std::uint8_t>(bit));
            }
        }
    }
}

log_lines verify_current_config_byte_long(std::span<const std::uint8_t> text, const device_def& dev, wusb_def& job)
{
    const std::uint8_t type = job.chip_type();
    // Only SPI NOR and SPI NAND chips are checked; for other types nothing is compared or changed.
    if (type != chip_spi_nor && type != chip_spi_nand)
        return {};
    const std::uint32_t found = Find_Config_Byte_Long(text, dev.name());
    // Equal counts, including both 0, give no message.
    if (found == job.has_config())
        return {};
    // No section, or no closing brace: warn, but keep the job block's count.
    if (found == 0)
        return {{log_colour::warning, config_not_found.in(job)}};
    // The file's count is clamped to 255 so it fits the byte.
    job.set_has_config(static_cast<std::uint8_t>(std::min<std::uint32_t>(found, 255)));
    return {{log_colour::warning, config_length_differs.in(job)}};
}

}  // namespace vnt
