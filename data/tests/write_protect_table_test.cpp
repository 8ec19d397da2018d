// The write-protect table against the register layouts we ship: every
// layout has an entry, every bit of an entry sits where the layout names
// it, and no protect or lock bit of a layout is missing from its entry.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "core/write_protect.h"
#include "tools/register_layouts.h"

namespace vnt {
namespace {

layout_set shipped_layouts()
{
    std::ifstream in(std::string(VNT_DATA_SOURCE_DIR) + "/registers.txt", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return read_register_layouts(text.str());
}

bool protection_name(const std::string& name)
{
    static const std::set<std::string> names{"TB",  "SEC",  "CMP", "WPS",    "SRP",    "SRP0",  "SRP1",
                                             "SRL", "SRWD", "INV", "TBPROT", "FREEZE", "BPRWD", "SP"};
    return names.contains(name) || (name.size() == 3 && name.starts_with("BP"));
}

TEST(WriteProtectTable, EveryShippedLayoutHasAMatchingEntry)
{
    const auto shipped = shipped_layouts();
    ASSERT_TRUE(shipped.errors.empty());
    ASSERT_FALSE(shipped.layouts.empty());
    for (const auto& l : shipped.layouts) {
        const auto* entry = find_protect_layout(l.name);
        ASSERT_NE(entry, nullptr) << l.name << " has no write-protect entry";
        std::set<std::pair<int, int>> covered;
        for (const auto& b : entry->bits) {
            ASSERT_LT(b.reg, l.registers.size()) << l.name << " " << b.name;
            EXPECT_EQ(l.registers[b.reg].bits[7 - b.bit], b.name) << l.name << " register " << b.reg + 1;
            covered.insert({b.reg, b.bit});
        }
        for (std::size_t r = 0; r < l.registers.size(); ++r) {
            for (int bit = 0; bit < 8; ++bit) {
                const auto& name = l.registers[r].bits[7 - bit];
                EXPECT_TRUE(!protection_name(name) || covered.contains({static_cast<int>(r), bit}))
                    << l.name << " " << name << " is not in the table";
            }
        }
    }
    EXPECT_EQ(protect_layouts().size(), shipped.layouts.size()) << "entries for layouts we do not ship";
}

}  // namespace
}  // namespace vnt
