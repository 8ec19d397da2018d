/*
 * Table-driven tests of device_record_problem. Each case makes one change to a 4096-byte W25Q80
 * record that has a 768-byte security-register area. The test then expects either no problem, or a
 * message naming the device and the offending field in both English and Chinese. The cases sit on
 * both sides of each bound: a chip of up to 512 MiB, security registers of up to 8192 bytes, and a
 * start address below the chip size.
 */
#include "core/device_record_check.h"

#include <gtest/gtest.h>

#include <functional>

#include "database_fixture.h"

namespace vnt {
namespace {

using namespace vnt::testing;

// field set to nullptr marks a usable record; chinese_field is not read in that case.
struct record_case {
    const char* what;
    std::function<void(device_def&)> change;
    const char* field;  // named in the English line; nullptr: the record is usable
    const char* chinese_field;
};

// The gtest printer hook shows the case's name in failure output in place of the raw bytes of the
// struct and its lambda.
void PrintTo(const record_case& c, std::ostream* os) { *os << c.what; }

// The wrapping case sets 0xFFFFFF00, which plus the 768 register bytes is 0x100000200 and wraps to
// 0x200 in 32 bits. The start address appears in the message in the "0000 1000" form of decToHex.
const record_case record_cases[] = {
    {"usable", [](device_def&) {}, nullptr, nullptr},
    {"largest_chip", [](device_def& d) { d.set_chip_size(512u << 20); }, nullptr, nullptr},
    {"largest_security_registers", [](device_def& d) { d.set_secreg_size(8192); }, nullptr, nullptr},
    {"last_start_address", [](device_def& d) { d.set_start_addr(4095); }, nullptr, nullptr},
    {"no_size", [](device_def& d) { d.set_chip_size(0); }, "chip size 0", "芯片容量 0"},
    {"beyond_the_largest_chip", [](device_def& d) { d.set_chip_size((512u << 20) + 1); }, "chip size 536870913",
     "芯片容量 536870913"},
    {"size_that_wraps_with_the_registers", [](device_def& d) { d.set_chip_size(0xFFFFFF00); }, "chip size 4294967040",
     "芯片容量 4294967040"},
    {"security_registers_beyond_one_transfer", [](device_def& d) { d.set_secreg_size(8193); },
     "security-register size 8193", "安全寄存器大小 8193"},
    {"security_registers_that_wrap", [](device_def& d) { d.set_secreg_size(0xFFFFFFFF); },
     "security-register size 4294967295", "安全寄存器大小 4294967295"},
    {"start_address_past_the_chip", [](device_def& d) { d.set_start_addr(4096); }, "start address 0x0000 1000",
     "起始地址 0x0000 1000"},
};

class DeviceRecordCheck : public ::testing::TestWithParam<record_case> {};

TEST_P(DeviceRecordCheck, NamesTheFieldOutOfBounds)
{
    device_def record = make_device("W25Q80 [SOP8]");  // 4096 bytes
    record.set_has_secreg(1);
    record.set_secreg_size(768);
    GetParam().change(record);
    const auto problem = device_record_problem(record);
    if (GetParam().field == nullptr) {
        EXPECT_FALSE(problem.has_value()) << problem->english;
        return;
    }
    ASSERT_TRUE(problem.has_value());
    EXPECT_NE(problem->english.find("W25Q80 [SOP8]"), std::string::npos) << problem->english;
    EXPECT_NE(problem->english.find(GetParam().field), std::string::npos) << problem->english;
    EXPECT_NE(problem->chinese.find(GetParam().chinese_field), std::string::npos) << problem->chinese;
    // text(true) must return a reference to the Chinese member itself, which the test checks by
    // comparing addresses.
    EXPECT_EQ(&problem->text(true), &problem->chinese);
}

// Test names come from `what`, so each one must be a valid gtest name made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Records, DeviceRecordCheck, ::testing::ValuesIn(record_cases),
                         [](const auto& test) { return std::string(test.param.what); });

}  // namespace
}  // namespace vnt
