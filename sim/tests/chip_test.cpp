#include "sim/chip.h"

#include <gtest/gtest.h>

#include <variant>

namespace vnt::sim {
namespace {

chip make_chip(std::string_view params)
{
    auto spec = parse_chip_params(params);
    EXPECT_TRUE(std::holds_alternative<chip_spec>(spec)) << std::get<std::string>(spec);
    return chip(std::get<chip_spec>(spec));
}

std::vector<std::uint8_t> read(const chip& c, std::uint32_t addr, std::size_t n)
{
    std::vector<std::uint8_t> out(n);
    c.read(addr, out);
    return out;
}

TEST(SparseMemory, ErasedArrayCostsNoPagesAndEraseReleasesThem)
{
    sparse_memory m(512ull << 20);
    EXPECT_EQ(m.allocated_pages(), 0u);
    const std::vector<std::uint8_t> ff(100000, 0xFF);
    m.write(3 << 20, ff);  // writing the erased value allocates nothing
    EXPECT_EQ(m.allocated_pages(), 0u);
    const std::uint8_t data[] = {1, 2, 3};
    m.write(sparse_memory::page_size - 1, data);  // straddles two pages
    EXPECT_EQ(m.allocated_pages(), 2u);
    m.fill(0, 2 * sparse_memory::page_size, 0xFF);
    EXPECT_EQ(m.allocated_pages(), 0u);
    EXPECT_EQ(m.dirty_pages().size(), 2u);
}

TEST(SparseMemory, FindNotReportsFirstDifferingAddress)
{
    sparse_memory m(4 * sparse_memory::page_size);
    const std::uint8_t zero = 0;
    m.write(2 * sparse_memory::page_size + 5, std::span(&zero, 1));
    EXPECT_EQ(m.find_not(0, m.size(), 0xFF), 2 * sparse_memory::page_size + 5);
    EXPECT_EQ(m.find_not(0, 2 * sparse_memory::page_size, 0xFF), std::nullopt);
    EXPECT_EQ(m.find_not(0, m.size(), 0x00), 0u);
}

TEST(Chip, FlashProgrammingOnlyClearsBitsAndEraseSetsThemAgain)
{
    chip c = make_chip("nor:size=64K,id=EF4010");
    EXPECT_EQ(read(c, 0, 4), (std::vector<std::uint8_t>{0xFF, 0xFF, 0xFF, 0xFF}));
    const std::uint8_t first[] = {0xF0, 0x0F};
    const std::uint8_t second[] = {0x3C, 0xFF};
    c.program(0x100, first);
    c.program(0x100, second);  // over an unerased cell: old AND new
    EXPECT_EQ(read(c, 0x100, 2), (std::vector<std::uint8_t>{0x30, 0x0F}));
    c.erase();
    EXPECT_EQ(read(c, 0x100, 2), (std::vector<std::uint8_t>{0xFF, 0xFF}));
}

TEST(Chip, EepromCellsTakeWhatIsWritten)
{
    chip c = make_chip("i2c:size=256");
    const std::uint8_t first[] = {0x00};
    const std::uint8_t second[] = {0xA5};
    c.program(7, first);
    c.program(7, second);
    EXPECT_EQ(read(c, 7, 1), std::vector<std::uint8_t>{0xA5});
}

TEST(Chip, AddressesWrapAtTheEndOfTheArray)
{
    chip c = make_chip("i2c:size=256");
    const std::uint8_t data[] = {1, 2, 3, 4};
    c.program(254, data);
    EXPECT_EQ(read(c, 0, 2), (std::vector<std::uint8_t>{3, 4}));
    EXPECT_EQ(read(c, 510, 2), (std::vector<std::uint8_t>{1, 2}));
}

TEST(Chip, BlankCheckFindsFirstNonBlankByteAndValue)
{
    chip c = make_chip("nor:size=1M,id=EF4014");
    const std::uint8_t a[] = {0x5A};
    const std::uint8_t b[] = {0x00};
    c.program(0x80, a);
    c.program(0x9000, b);
    const auto miss = c.first_non_blank(0, 1u << 20);
    ASSERT_TRUE(miss);
    EXPECT_EQ(miss->address, 0x80u);
    EXPECT_EQ(miss->value, 0x5A);
    EXPECT_EQ(c.first_non_blank(0x81, 1u << 20)->address, 0x9000u);
    c.erase_non_blank();
    EXPECT_FALSE(c.first_non_blank(0, 1u << 20));
}

TEST(Chip, RegistersAndSecurityRegisters)
{
    chip c = make_chip("nor:size=8M,id=EF4017,regs=2,cfg=0002,secreg=768");
    EXPECT_EQ(c.registers(), (std::array<std::uint8_t, 3>{0x00, 0x02, 0x00}));
    const std::array<std::uint8_t, 3> values{0x1C, 0x42, 0x99};
    c.write_registers(values);  // only the chip's two registers take a value
    EXPECT_EQ(c.registers(), (std::array<std::uint8_t, 3>{0x1C, 0x42, 0x00}));

    ASSERT_EQ(c.secreg().size(), 768u);
    std::vector<std::uint8_t> image(1000, 0x11);
    c.program_secreg(image);
    EXPECT_EQ(c.secreg()[767], 0x11);
    c.erase_secreg();
    EXPECT_EQ(c.secreg()[0], 0xFF);
}

}  // namespace
}  // namespace vnt::sim
