/*
 * Checks a device record field by field and returns the first failing field as an English and a
 * Chinese line, both starting with the device's name.
 */
#include "core/device_record_check.h"

#include "core/byte_text.h"
#include "core/globals.h"
#include "core/hex_text.h"

namespace vnt {

std::optional<record_problem> device_record_problem(const device_def& record)
{
    const std::string name = field_text(record.name());
    const auto problem = [&](const std::string& english, const std::string& chinese) {
        return record_problem{"Device " + name + ": " + english, "器件 " + name + "：" + chinese};
    };
    const std::uint32_t size = record.chip_size();
    // The chip size is checked first, so the start address below is compared with a size in
    // 1..largest.
    if (size == 0 || size > largest_chip_size) {
        const std::string n = std::to_string(size), limit = std::to_string(largest_chip_size);
        return problem("chip size " + n + " is outside 1.." + limit + " bytes",
                       "芯片容量 " + n + " 超出范围 1.." + limit + " 字节");
    }
    if (record.secreg_size() > largest_secreg_size) {
        const std::string n = std::to_string(record.secreg_size()), limit = std::to_string(largest_secreg_size);
        return problem("security-register size " + n + " is above " + limit + " bytes",
                       "安全寄存器大小 " + n + " 超过 " + limit + " 字节");
    }
    // The address must lie inside the chip: with a size of 1024, an address of 0x400 is already
    // refused.
    if (record.start_addr() >= size) {
        const std::string at = "0x" + decToHex(record.start_addr()), n = std::to_string(size);
        return problem("start address " + at + " lies beyond the chip size " + n,
                       "起始地址 " + at + " 超出芯片容量 " + n);
    }
    return std::nullopt;
}

}  // namespace vnt
