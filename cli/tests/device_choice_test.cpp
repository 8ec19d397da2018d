/*
 * Tests how the tool finds a device by name in the loaded database, what it reports when a name
 * matches no device or several, and whether a chosen device is stored in the data copy so that a
 * later start-up restores it. The DeviceChoice fixture points the program's globals at the
 * per-test copy and loads it once. Tests can then call the lookup directly, or run the tool and
 * reload with start_up to see what the run wrote back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "app/device_change.h"
#include "cli_fixture.h"
#include "core/app_dir.h"
#include "core/database.h"
#include "core/device_text.h"
#include "core/globals.h"
#include "features/nand_tables.h"

namespace vnt::cli::test {
namespace {

class DeviceChoice : public data_copy_test {
protected:
    void SetUp() override
    {
        data_copy_test::SetUp();
        // set_app_dir must succeed before start_up, which reads the database from that directory;
        // applied reports that the remembered device was put into effect.
        ASSERT_TRUE(set_app_dir(app_dir()));
        ASSERT_TRUE(app::start_up().device.applied);
    }

    // Renames a device in the loaded database and writes the file (a save
    // of the program writes back only settings and chip IDs).
    static void rename_device(std::string_view from, std::string_view to)
    {
        const auto found = app::lookup_device(from).matches;
        ASSERT_EQ(found.size(), 1u);
        // The name field is name_width bytes at the record's offset in device_buff; zeroing it
        // first keeps a shorter new name from leaving the tail of the old one behind.
        auto name = std::span(device_buff).subspan(found[0].device_offset, device_def::name_width);
        std::ranges::fill(name, std::uint8_t{0});
        std::ranges::copy(to, name.begin());
        // Only the first device_file_length bytes of the buffer make up the file, and the test
        // expects SaveFile to return 0.
        ASSERT_EQ(SaveFile(app_file_path(device_file_relative),
                           std::span<const std::uint8_t>(device_buff).first(device_file_length())),
                  0u);
    }
};

TEST_F(DeviceChoice, MatchesFullOrTypeNameInAnyLetterCase)
{
    // Both the type name alone and the full name with its package match, in any letter case, and
    // each must give exactly the one SOP8 record.
    for (const std::string_view name : {"W25Q64JV", "w25q64jv", "W25Q64JV [SOP8]", "w25Q64jv [sop8]"}) {
        const auto found = app::lookup_device(name).matches;
        ASSERT_EQ(found.size(), 1u) << name;
        EXPECT_EQ(app::record_name(found[0].record), "W25Q64JV [SOP8]");
    }
    // Only whole names: a part of one, or a name with the wrong package, is no match.
    for (const std::string_view name : {"W25Q64", "W25Q64JV [WSON8]", ""})
        EXPECT_TRUE(app::lookup_device(name).matches.empty()) << name;
}

TEST_F(DeviceChoice, UnknownNameFailsListingTheDevicesThatContainIt)
{
    // w25q64j is part of W25Q64JV and of W25Q64JW-IM but not of W25Q64FV, so only the first two
    // are listed as candidates, and nothing reaches standard output.
    auto r = cli({"--device", "w25q64j", "devices"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(contains(r.err, "vnt561-cli: no device named 'w25q64j'; candidates:")) << r.err;
    EXPECT_TRUE(contains(r.err, "Winbond  W25Q64JV [SOP8]"));
    EXPECT_TRUE(contains(r.err, "Winbond  W25Q64JW-IM [SOP8]"));
    EXPECT_FALSE(contains(r.err, "W25Q64FV"));
    EXPECT_EQ(r.out, "");

    // A text that no name contains gives the bare message with no candidate list.
    r = cli({"--device", "nonesuch", "devices"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "vnt561-cli: no device named 'nonesuch'\n");
}

TEST_F(DeviceChoice, AmbiguousNameFailsListingEveryMatch)
{
    // After the rename, two records share the type name W25Q64JV and differ only in package, so
    // the type name alone matches both.
    rename_device("W25Q64JV-IM", "W25Q64JV [WSON8]");
    EXPECT_EQ(app::lookup_device("w25q64jv").matches.size(), 2u);

    const auto r = cli({"--device", "w25q64jv", "erase"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(contains(r.err,
                         "more than one device named 'w25q64jv'; candidates:\n"
                         "  Winbond  W25Q64JV [SOP8]\n"
                         "  Winbond  W25Q64JV [WSON8]\n"))
        << r.err;
    // The full name still picks one.
    EXPECT_EQ(app::lookup_device("W25Q64JV [WSON8]").matches.size(), 1u);
}

TEST_F(DeviceChoice, SelectionIsRememberedInTheDatabaseAndAFailedOneChangesNothing)
{
    // The trailing devices search lets the run finish without a programmer; the selection is then
    // checked by reloading the database as a fresh start would.
    ASSERT_EQ(cli({"--device", "mx25l12835f", "devices", "MX25L128"}).status, 0);
    ASSERT_TRUE(app::start_up().device.applied);
    EXPECT_EQ(ret_Type_name(devi), "MX25L12835F");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(wusb.field(4, 11).data()), 11), "MX25L12835F");

    // The failed selection exits with 1, and reloading still gives the earlier choice.
    EXPECT_EQ(cli({"--device", "nonesuch", "devices"}).status, 1);
    ASSERT_TRUE(app::start_up().device.applied);
    EXPECT_EQ(ret_Type_name(devi), "MX25L12835F");
}

TEST_F(DeviceChoice, SelectingAnSpiNandAppliesItsGeometryAndBadBlockDefaults)
{
    ASSERT_EQ(cli({"--device", "W25N01GV", "devices", "W25N"}).status, 0);
    const auto check = [] {
        // Chip type 2, 2048-byte pages, 64 spare bytes and 131072-byte blocks (64 pages of 2048)
        // all come from the W25N01GV selection.
        EXPECT_EQ(wusb.chip_type(), 2);
        EXPECT_EQ(wusb.u16(nand::page_size), 2048);
        EXPECT_EQ(wusb.u16(nand::spare_size), 64);
        EXPECT_EQ(wusb.u32(nand::block_size), 131072u);
        EXPECT_EQ(wusb.u16(nand::last_block), 1024);
        EXPECT_EQ(wusb.u16(nand::program_page_size), 2048);
        EXPECT_EQ(wusb.u8(nand::mark_invalid), 1);
    };
    check();
    // The next start restores the chip and its NAND settings.
    wusb.clear();
    ASSERT_TRUE(app::start_up().device.applied);
    check();
}

TEST_F(DeviceChoice, MissingConfigurationFileOfTheRememberedChipDoesNotBlockAnother)
{
    ASSERT_EQ(cli({"--device", "W25N01GV", "devices", "W25N01GV"}).status, 0);
    // Removing the remembered chip's configuration file makes every later start-up report it on
    // standard error.
    const auto missing = app_dir() / "Config" / "W25N.cfg";
    fs::remove(missing);
    const std::string named = "vnt561-cli: cannot load " + missing.string() + "\n";

    auto r = cli({"erase"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(contains(r.err, "Config file load error,Please download and install again !\n")) << r.err;
    EXPECT_TRUE(contains(r.err, named)) << r.err;

    // Choosing the same chip again still fails, because its file is still missing.
    r = cli({"--device", "W25N01GV", "devices", "W25N01GV"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(contains(r.err, named)) << r.err;

    // Another chip can still be chosen, and status 0 shows that the old chip's missing file does
    // not block it, even though the warning is still printed.
    r = cli({"--device", "MX25L12835F", "devices", "MX25L128"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(contains(r.err, named)) << r.err;
    ASSERT_TRUE(app::start_up().device.applied);
    EXPECT_EQ(ret_Type_name(devi), "MX25L12835F");
}

TEST_F(DeviceChoice, DevicesSearchesLikeTheSelectionDialogWithoutAProgrammer)
{
    // A library path that cannot exist shows that the search runs without a programmer: there is
    // no error text, and w25q64j gives four output lines.
    auto r = cli({"--libusb", "/nonexistent/libusb.so", "devices", "w25q64j"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(std::ranges::count(r.out, '\n'), 4);
    EXPECT_TRUE(contains(r.out, "W25Q64JV [SOP8]"));
    EXPECT_TRUE(contains(r.out, "64 Mbit"));

    // No name contains zz9, so the search fails with status 1 and quotes the text.
    r = cli({"devices", "zz9"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "vnt561-cli: no device name contains 'zz9'\n");
    // Texts over 23 characters find nothing, as in the dialog.
    EXPECT_EQ(cli({"devices", std::string(24, 'W')}).status, 1);
}

}  // namespace
}  // namespace vnt::cli::test
