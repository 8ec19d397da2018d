/*
 * Tests the name lookups that work on the selection dialog's copies sfhead, smanuf and sdevi. A
 * manufacturer or device that is found becomes current with its indexes and offsets; a miss
 * returns 1 and changes nothing, and every walk stays within the loaded data. manuf_Search is
 * checked as a substring search near the start of a device name.
 */
#include "core/database_lookup.h"

#include <gtest/gtest.h>

#include "core/database.h"
#include "core/globals.h"
#include "database_fixture.h"

namespace vnt {
namespace {

using namespace vnt::testing;

std::string text_of(std::span<const std::uint8_t> field)
{
    return {field.begin(), std::ranges::find(field, std::uint8_t{0})};
}

// A loaded database with the selection dialog's copies taken from it.
class Lookup : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Beta's three devices put B2 at table index 4; Empty has no devices.
        auto db = make_database({{"Alpha", numbered_devices("A", 2)},
                                 {"Beta", {make_device("B0"), make_device("B1 [SOP8]"), make_device("B2")}},
                                 {"Empty", {}}});
        // The empty manufacturer's first-device offset points at the end of the file.
        manuf_def empty;
        empty.assign(std::span(db).subspan(manuf_offset(2), 32));
        empty.set_first_device(static_cast<std::uint32_t>(db.size()));
        std::ranges::copy(empty.bytes(), db.begin() + manuf_offset(2));
        app.write(device_file_relative, db);
        ASSERT_NE(LoadDeviceFile(), 0u);
        // The lookups work on these copies, so they start out equal to what LoadDeviceFile made
        // current.
        sfhead = fhead;
        smanuf = manuf;
        sdevi = devi;
    }

    temp_app_dir app;
};

TEST_F(Lookup, ManufacturerBecomesCurrentWithItsFirstDevice)
{
    // 0 means found; Beta's first device B0 follows Alpha's two at table index 2.
    ASSERT_EQ(find_manuf_index_addr("Beta"), 0);
    EXPECT_EQ(text_of(smanuf.name()), "Beta");
    EXPECT_EQ(text_of(sdevi.name()), "B0");
    EXPECT_EQ(sfhead.sel_manuf_index(), 1u);
    EXPECT_EQ(sfhead.sel_manuf_offset(), manuf_offset(1));
    EXPECT_EQ(sfhead.sel_device_index(), 0u);
    EXPECT_EQ(sfhead.sel_device_offset(), device_offset(2));
}

TEST_F(Lookup, DeviceBecomesCurrentWithinItsManufacturer)
{
    ASSERT_EQ(find_manuf_index_addr("Beta"), 0);
    ASSERT_EQ(find_device_index_addr("B2"), 0);
    EXPECT_EQ(text_of(sdevi.name()), "B2");
    EXPECT_EQ(sfhead.sel_device_index(), 2u);
    EXPECT_EQ(sfhead.sel_device_offset(), device_offset(4));
    // The device search covers only the current manufacturer, Beta.
    EXPECT_EQ(find_device_index_addr("A1"), 1) << "another manufacturer's device";
}

TEST_F(Lookup, MissesChangeNothing)
{
    const fhead_def head_before = sfhead;
    const device_def device_before = sdevi;
    // "Empty" exists but has no device record to make current.
    for (const char* name : {"beta", "Bet", "Betax", "", "Empty"}) {
        EXPECT_EQ(find_manuf_index_addr(name), 1) << name;
    }
    EXPECT_EQ(find_device_index_addr("B1"), 1) << "prefix of a longer name";
    EXPECT_EQ(sfhead, head_before);
    EXPECT_EQ(sdevi, device_before);
}

TEST_F(Lookup, WalksStayWithinTheLoadedDatabase)
{
    // Counts that reach beyond the database must not make the walks read past it; the misses still
    // return 1.
    sfhead.set_manuf_count(0x7FFFFFFF);
    smanuf.set_device_count(0x7FFFFFFF);
    EXPECT_EQ(find_manuf_index_addr("Nobody"), 1);
    EXPECT_EQ(find_device_index_addr("Nothing"), 1);
}

TEST(ManufSearch, FindsTextStartingWithinTheFirst24MinusLengthBytes)
{
    const device_def dev = make_device("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345");  // 32 bytes, no terminator
    // A match must start before 24 minus its length, so three letters may start at position 20 at
    // most; empty text counts as found.
    struct {
        std::string_view text;
        std::uint32_t found;
    } const cases[] = {
        {"", 1},
        {"ABC", 1},
        {"UVW", 1},  // starts at 20
        {"VWX", 0},  // starts at 21
        {"abc", 0},
        {"ACE", 0},
        {"ABCDEFGHIJKLMNOPQRSTUVW", 1},
        {"ABCDEFGHIJKLMNOPQRSTUVWX", 0},  // 24 characters never match
    };
    for (const auto& c : cases) {
        EXPECT_EQ(manuf_Search(dev, c.text), c.found) << c.text;
    }
}

}  // namespace
}  // namespace vnt
