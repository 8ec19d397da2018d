// The programmer reads the job block through its own table of offsets; the
// host writes it through its record. Field by field, a value the host puts
// in must be what the programmer reads out, and nothing else.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "core/wusb.h"
#include "features/nand_tables.h"
#include "features/partition_table.h"
#include "sim/job_block.h"

namespace vnt::sim::test {
namespace {

// How the host writes each field the programmer reads.
const std::map<std::string_view, std::function<void(wusb_def&, std::uint32_t)>> host_writers = {
    {"chip_type", [](wusb_def& j, std::uint32_t v) { j.set_chip_type(static_cast<std::uint8_t>(v)); }},
    {"chip_size", [](wusb_def& j, std::uint32_t v) { j.set_chip_size(v); }},
    {"nand_page_size", [](wusb_def& j, std::uint32_t v) { j.put_u16(nand::page_size, static_cast<std::uint16_t>(v)); }},
    {"nand_block_size", [](wusb_def& j, std::uint32_t v) { j.put_u32(nand::block_size, v); }},
    {"area_start_block",
     [](wusb_def& j, std::uint32_t v) { j.put_u16(nand::start_block, static_cast<std::uint16_t>(v)); }},
    {"area_last_block",
     [](wusb_def& j, std::uint32_t v) { j.put_u16(nand::last_block, static_cast<std::uint16_t>(v)); }},
    {"read_ecc_action",
     [](wusb_def& j, std::uint32_t v) { j.put_u8(nand::read_ecc_fail, static_cast<std::uint8_t>(v)); }},
    {"bad_block_mode",
     [](wusb_def& j, std::uint32_t v) { j.put_u8(nand::bad_block_mode, static_cast<std::uint8_t>(v)); }},
    {"erase_area", [](wusb_def& j, std::uint32_t v) { j.put_u8(nand::erase_area, static_cast<std::uint8_t>(v)); }},
    {"ignore_invalid",
     [](wusb_def& j, std::uint32_t v) { j.put_u8(nand::ignore_invalid, static_cast<std::uint8_t>(v)); }},
    {"mark_invalid", [](wusb_def& j, std::uint32_t v) { j.put_u8(nand::mark_invalid, static_cast<std::uint8_t>(v)); }},
    {"partition_start",
     [](wusb_def& j, std::uint32_t v) {
         // Each partition writer starts from a default table and sets one value of slot 0, or the
         // count. The overlap check below then needs every other field stored from the default
         // table to read as zero.
         partition_table t;
         t.slots[0].start = v;
         store_partitions(j, t);
     }},
    {"partition_last",
     [](wusb_def& j, std::uint32_t v) {
         partition_table t;
         t.slots[0].last = v;
         store_partitions(j, t);
     }},
    {"partition_used",
     [](wusb_def& j, std::uint32_t v) {
         partition_table t;
         t.slots[0].used = v;
         store_partitions(j, t);
     }},
    {"partition_count",
     [](wusb_def& j, std::uint32_t v) {
         partition_table t;
         t.count = v;
         store_partitions(j, t);
     }},
};

// A value that fills the field's every byte with a different pattern.
std::uint32_t pattern(const job_field& field)
{
    // The 64-bit shift allows width 4 without overflowing. Width 1 gives 0xD4, width 2 gives
    // 0xC3D4 and width 4 gives 0xA1B2C3D4, so every byte of the field is distinct and a byte-order
    // or offset slip shows.
    const std::uint64_t all = 0xA1B2C3D4u;
    return static_cast<std::uint32_t>(all & ((std::uint64_t{1} << (8 * field.width)) - 1));
}

// For each field the host record is filled through its writer and the raw bytes go to the
// programmer's job_block. The field must read back its pattern and every other field must read
// zero, which catches a wrong offset, width or overlap.
TEST(JobLayout, EveryFieldTheProgrammerReadsIsWhereTheHostWritesIt)
{
    // Equal sizes plus a successful find for every programmer field make the pairing one-to-one.
    ASSERT_EQ(host_writers.size(), job::fields.size());
    for (const job_field& field : job::fields) {
        // Tags any failure inside the loop with the field being checked.
        SCOPED_TRACE(std::string(field.name));
        const auto writer = host_writers.find(field.name);
        ASSERT_NE(writer, host_writers.end()) << "no host field for it";
        wusb_def host;
        writer->second(host, pattern(field));
        job_block programmer;
        programmer.assign(host.bytes());
        EXPECT_EQ(programmer.get(field), pattern(field));
        for (const job_field& other : job::fields) {
            if (other.name != field.name) {
                EXPECT_EQ(programmer.get(other), 0u) << "overlaps " << other.name;
            }
        }
    }
}

}  // namespace
}  // namespace vnt::sim::test
