/*
 * Tests sparse_memory directly, and tests chip through parameter strings that make_chip parses.
 * The sparse_memory tests check stored pages, dirty marks and mapped memory as well as contents.
 * The chip tests cover flash AND-programming, EEPROM overwrite, address wrap, blank checks,
 * registers and the security register.
 */
#include "sim/chip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <variant>

namespace vnt::sim {
namespace {

chip make_chip(std::string_view params)
{
    auto traits = parse_chip_params(params);
    // gtest evaluates the streamed message only on failure, so std::get<std::string> runs only
    // when parsing produced an error string.
    EXPECT_TRUE(std::holds_alternative<chip_traits>(traits)) << std::get<std::string>(traits);
    return chip(std::get<chip_traits>(traits));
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
    // The write covers 3145728 to 3245727, which is pages 48 and 49, yet neither page is stored
    // or, as the later count of two shows, marked dirty.
    m.write(3 << 20, ff);  // writing the erased value allocates nothing
    EXPECT_EQ(m.allocated_pages(), 0u);
    const std::uint8_t data[] = {1, 2, 3};
    // The three bytes land at 65535, 65536 and 65537, so one goes to page 0 and two go to page 1.
    m.write(sparse_memory::page_size - 1, data);  // straddles two pages
    EXPECT_EQ(m.allocated_pages(), 2u);
    // Filling with the erased value drops both pages but leaves them dirty, so a save deletes
    // their files.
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
    // The range stops before page 2, so the single zero byte is not found.
    EXPECT_EQ(m.find_not(0, 2 * sparse_memory::page_size, 0xFF), std::nullopt);
    // Erased bytes are 0xFF, so a search for bytes other than 0x00 stops at address 0.
    EXPECT_EQ(m.find_not(0, m.size(), 0x00), 0u);
}

// Random writes, programs and fills against a flat array, on an array that
// ends in a short page: contents, stored pages and the pages marked for
// saving must always agree with it.
TEST(SparseMemory, BehavesLikeAFlatArray)
{
    constexpr std::uint64_t page = sparse_memory::page_size;
    // The size of 3 * 65536 + 100 gives four pages, the last only 100 bytes long.
    constexpr std::uint64_t size = 3 * page + 100;
    sparse_memory m(size);
    std::vector<std::uint8_t> flat(size, 0xFF);
    std::mt19937 gen(561);
    for (int step = 0; step < 300; ++step) {
        const std::uint64_t addr = gen() % size;
        // The length n runs from 0 to 131071 and is clipped to the end; addr 196700 leaves only 8
        // bytes, and n = 0 checks empty operations.
        const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(gen() % (2 * page), size - addr));
        std::vector<std::uint8_t> bytes(n);
        const auto kind = gen() % 3;  // random, all erased, all zero
        for (auto& b : bytes)
            b = kind == 0 ? static_cast<std::uint8_t>(gen() % 4 == 0 ? 0xFF : gen()) : kind == 1 ? 0xFF : 0x00;
        const std::vector<std::uint8_t> before = flat;
        const auto cells = flat.begin() + static_cast<std::ptrdiff_t>(addr);
        switch (gen() % 3) {
        case 0:
            m.write(addr, bytes);
            std::copy(bytes.begin(), bytes.end(), cells);
            break;
        case 1:
            m.program(addr, bytes);
            std::transform(bytes.begin(), bytes.end(), cells, cells, std::bit_and<>{});
            break;
        default:
            // The fill value is the first byte, so kinds 1 and 2 fill with 0xFF or 0x00 and kind 0
            // fills with a random value.
            m.fill(addr, addr + n, bytes.empty() ? 0xFF : bytes.front());
            std::fill_n(cells, n, bytes.empty() ? 0xFF : bytes.front());
            break;
        }
        std::vector<std::uint8_t> contents(size);
        m.read(0, contents);
        ASSERT_EQ(contents, flat) << "step " << step;
        std::size_t holding = 0;
        for (std::uint64_t index = 0; index < m.page_count(); ++index) {
            const auto first = static_cast<std::ptrdiff_t>(index * page);
            const auto last = static_cast<std::ptrdiff_t>(std::min(size, (index + 1) * page));
            // A page counts as holding data when any of its flat bytes is not 0xFF; the bool adds
            // 0 or 1.
            holding += std::any_of(flat.begin() + first, flat.begin() + last, [](std::uint8_t b) { return b != 0xFF; });
            // Only changed pages must be dirty; an unchanged page may still be marked.
            if (!std::equal(flat.begin() + first, flat.begin() + last, before.begin() + first)) {
                EXPECT_TRUE(m.dirty_pages().contains(index)) << "step " << step << ", page " << index;
            }
        }
        ASSERT_EQ(m.allocated_pages(), holding) << "step " << step;
        // Clearing here makes the next step's dirty check see only that step's changes.
        m.clear_dirty();
        const std::uint64_t from = gen() % size;
        const auto differing = std::find_if(flat.begin() + static_cast<std::ptrdiff_t>(from), flat.end(),
                                            [](std::uint8_t b) { return b != 0xFF; });
        const auto expected =
            differing == flat.end() ? std::nullopt : std::optional<std::uint64_t>(differing - flat.begin());
        ASSERT_EQ(m.find_not(from, size, 0xFF), expected) << "step " << step;
    }
}

TEST(SparseMemory, MemoryFollowsTheWrittenPages)
{
    sparse_memory m(512ull << 20);
    const std::uint8_t zero = 0;
    m.write(300ull << 20, std::span(&zero, 1));
    // A single byte costs exactly one pool chunk, however far into the array it lies.
    EXPECT_EQ(m.mapped_bytes(), page_pool::chunk_bytes);

    const std::vector<std::uint8_t> data(1u << 20, 0x5A);
    // Sixty-four 1 MiB programs of 0x5A fill 1024 pages, so at least 64 MiB must be mapped.
    for (std::uint64_t at = 0; at < (64ull << 20); at += data.size())
        m.program(at, data);
    EXPECT_GE(m.mapped_bytes(), std::size_t{64} << 20);
    m.erase_all();
    EXPECT_LE(m.mapped_bytes(), std::size_t{32} << 20);  // only a bounded reserve stays
}

TEST(Chip, FlashProgrammingOnlyClearsBitsAndEraseSetsThemAgain)
{
    chip c = make_chip("nor:size=64K,id=EF4010");
    EXPECT_EQ(read(c, 0, 4), (std::vector<std::uint8_t>{0xFF, 0xFF, 0xFF, 0xFF}));
    const std::uint8_t first[] = {0xF0, 0x0F};
    const std::uint8_t second[] = {0x3C, 0xFF};
    c.program(0x100, first);
    // The first program turns 0xFF 0xFF into 0xF0 0x0F; then 0xF0 AND 0x3C is 0x30 and 0x0F AND
    // 0xFF stays 0x0F.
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
    // On these cells the second program replaces the byte; with AND, 0x00 would have stayed.
    c.program(7, first);
    c.program(7, second);
    EXPECT_EQ(read(c, 7, 1), std::vector<std::uint8_t>{0xA5});
}

TEST(Chip, AddressesWrapAtTheEndOfTheArray)
{
    chip c = make_chip("i2c:size=256");
    const std::uint8_t data[] = {1, 2, 3, 4};
    // Bytes 1 and 2 land at 254 and 255, then 3 and 4 wrap to 0 and 1; reading at 510 wraps to
    // 254.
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
    // Starting one byte after 0x80 skips the first hit and finds the zero byte at 0x9000.
    EXPECT_EQ(c.first_non_blank(0x81, 1u << 20)->address, 0x9000u);
    c.erase_non_blank();
    EXPECT_FALSE(c.first_non_blank(0, 1u << 20));
}

TEST(Chip, RegistersAndSecurityRegisters)
{
    chip c = make_chip("nor:size=8M,id=EF4017,regs=2,cfg=0002,secreg=768");
    // With regs=2 and cfg=0002, the first two register bytes are 0x00 and 0x02, and the third slot
    // reads 0.
    EXPECT_EQ(c.registers(), (std::array<std::uint8_t, 3>{0x00, 0x02, 0x00}));
    const std::array<std::uint8_t, 3> values{0x1C, 0x42, 0x99};
    c.write_registers(values);  // only the chip's two registers take a value
    EXPECT_EQ(c.registers(), (std::array<std::uint8_t, 3>{0x1C, 0x42, 0x00}));

    ASSERT_EQ(c.secreg().size(), 768u);
    std::vector<std::uint8_t> image(1000, 0x11);
    // The 1000-byte image is cut to the 768-byte register, so the last cell holds 0x11.
    c.program_secreg(image);
    EXPECT_EQ(c.secreg()[767], 0x11);
    c.erase_secreg();
    EXPECT_EQ(c.secreg()[0], 0xFF);
}

}  // namespace
}  // namespace vnt::sim
