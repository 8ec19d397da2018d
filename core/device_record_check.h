// Whether a device record's sizes and addresses can describe a real chip. The
// program adds them up (chip size plus security registers, a start address
// within the chip) in 32 bits, so a corrupt record could wrap those sums. A
// database with such a record still loads; selecting the record is refused
// with a line that names the field.
#pragma once

#include <optional>
#include <string>

#include "core/db_records.h"

namespace vnt {

// The security registers move in one 8 KiB transfer.
inline constexpr std::uint32_t largest_secreg_size = 8192;

struct record_problem {
    std::string english;
    std::string chinese;

    const std::string& text(bool in_chinese) const { return in_chinese ? chinese : english; }
};

// Why the record cannot be selected; nothing when it can. Checks the chip
// size (1 byte up to the largest chip, 4 Gbit), the security-register size
// (up to one transfer) and the start address (inside the chip).
std::optional<record_problem> device_record_problem(const device_def& record);

}  // namespace vnt
