/*
 * Tests device_selection on the loaded_database fixture, five makers and ten devices, with a
 * manual_clock driving its timers. SetUp opens the model. Tests then type, advance time through
 * wait, click and confirm, and check the lists, highlights and working records sdevi and smanuf.
 * They also check the records that take_working_selection copies into manuf, devi and fhead.
 */
#include "app/models/device_selection.h"

#include <gtest/gtest.h>

#include "core/byte_text.h"
#include "model_fixture.h"

namespace vnt {
namespace {

using namespace vnt::testing;
using names = std::vector<std::string>;

class DeviceSelection : public loaded_database {
protected:
    void SetUp() override
    {
        loaded_database::SetUp();
        model.open();
    }

    void type(std::string_view text) { model.edit_search(text); }
    // Moving the clock fires nothing by itself; poll must follow for due timers to run.
    void wait(std::uint64_t ms)
    {
        clock.advance(ms);
        model.poll();
    }
    // Clicks change these working records; devi and manuf change only after
    // take_working_selection.
    static std::string working_device() { return field_text(sdevi.name()); }
    static std::string working_maker() { return field_text(smanuf.name()); }

    manual_clock clock;
    device_selection model{clock};
};

TEST_F(DeviceSelection, OpensOnTheCurrentChipOnly)
{
    EXPECT_EQ(model.manufacturers(), names{"Winbond"});
    EXPECT_EQ(model.devices(), names{"W25Q64JV"});
    EXPECT_EQ(model.highlighted_manufacturer(), "Winbond");
    EXPECT_EQ(model.highlighted_device(), "W25Q64JV");
    EXPECT_EQ(model.search_text(), "W25Q64JV");
    // Opening takes the current chip's filter, SPI NOR for W25Q64JV, and lists only that maker and
    // device.
    EXPECT_EQ(model.filter(), device_filter::spi_nor);
    EXPECT_TRUE(model.search_armed());
    EXPECT_FALSE(model.searching());
    const auto facts = model.facts();
    EXPECT_EQ(facts.device_id, "00EF 4017");
    EXPECT_EQ(facts.pins_mode, "8");
    EXPECT_EQ(facts.voltage, "3.3");
    EXPECT_EQ(facts.manuf_total, 5u);
    EXPECT_EQ(facts.device_total, 10u);
    EXPECT_EQ(model.logo(), (maker_logo{'W', 1, "Winbond"}));
}

TEST_F(DeviceSelection, FiltersListMakersWithADeviceOfThatType)
{
    struct filter_case {
        device_filter filter;
        names makers;
        names devices;  // of the last maker in the table
    };
    const filter_case cases[] = {
        {device_filter::all, {"amic", "ATMEL", "Empty", "Microchip", "Winbond"}, {"93C46", "PIC16"}},
        {device_filter::spi_nor, {"amic", "ATMEL", "Winbond"}, {}},
        {device_filter::spi_nand, {"Winbond"}, {}},
        {device_filter::i2c_eeprom, {"amic", "ATMEL"}, {}},
        {device_filter::microwire, {"Microchip"}, {"93C46"}},
        {device_filter::mcu, {"Microchip"}, {"PIC16"}},
    };
    for (const auto& c : cases) {
        model.choose_filter(c.filter);
        EXPECT_EQ(model.manufacturers(), c.makers) << filter_caption(c.filter);
        EXPECT_EQ(model.devices(), c.devices) << filter_caption(c.filter);
        // Each filter change clears the highlight and the search text and re-arms the search box.
        EXPECT_FALSE(model.highlighted_manufacturer());
        EXPECT_EQ(model.search_text(), "");
        EXPECT_TRUE(model.search_armed());
    }
    // Confirming right after a filter keeps a maker and device that belong together.
    model.confirm();
    // Copies the working maker and device into manuf and devi.
    take_working_selection();
    EXPECT_EQ(field_text(manuf.name()), "Winbond");
    EXPECT_EQ(field_text(devi.name()), "W25Q64JV");
}

TEST_F(DeviceSelection, ClickingAMakerListsItsDevicesUnderTheFilter)
{
    model.choose_filter(device_filter::spi_nor);
    model.click_manufacturer("amic");
    EXPECT_EQ(model.devices(), (names{"A25Q64L", "A25Q64M"}));
    EXPECT_EQ(model.highlighted_device(), "A25Q64L");
    EXPECT_EQ(working_device(), "A25Q64L");
    EXPECT_EQ(model.facts().manuf_index, 1u);
    // amic is not in the logo table, so the logo is an empty maker_logo.
    EXPECT_EQ(model.logo(), maker_logo{}) << "not in the logo table";

    model.choose_filter(device_filter::i2c_eeprom);
    model.click_manufacturer("amic");
    EXPECT_EQ(model.devices(), names{"A24C02"});
    EXPECT_EQ(working_device(), "A24C02");
    EXPECT_EQ(sfhead.sel_device_index(), 1u);
    // The working head records the A24C02 choice: index 1 in the list, and the offset of device
    // record 4.
    EXPECT_EQ(sfhead.sel_device_offset(), device_offset(4));

    model.click_device("A24C02");
    EXPECT_EQ(working_device(), "A24C02");
    model.click_device("W25Q64JV");
    // A name missing from the current list leaves the working device as it was.
    EXPECT_EQ(working_device(), "A24C02") << "not listed";
}

TEST_F(DeviceSelection, AMakerWithoutDevicesListsNothingAndChangesNothing)
{
    model.choose_filter(device_filter::all);
    // A maker with no devices is highlighted, but the working maker and device stay untouched.
    model.click_manufacturer("Empty");
    EXPECT_EQ(model.highlighted_manufacturer(), "Empty");
    EXPECT_TRUE(model.devices().empty());
    EXPECT_FALSE(model.highlighted_device());
    EXPECT_EQ(working_maker(), "Winbond");
    EXPECT_EQ(working_device(), "W25Q64JV");
}

TEST_F(DeviceSelection, SearchListsMakersThenFillsTheFirstOneAlphabetically)
{
    type("25q64");
    // Typing switches the filter to all and lists every maker with a match, plus all matching
    // devices at once. The first maker's own list fills 100 ms later.
    EXPECT_TRUE(model.searching());
    EXPECT_EQ(model.filter(), device_filter::all);
    // Letter case does not decide the order: "amic" comes before "ATMEL".
    EXPECT_EQ(model.manufacturers(), (names{"amic", "ATMEL", "Winbond"}));
    EXPECT_EQ(model.devices(), (names{"W25Q64JV", "A25Q64L", "AT25Q64X"}));
    EXPECT_EQ(model.highlighted_manufacturer(), "amic");
    EXPECT_EQ(model.next_due_ms(), clock.now_ms() + 100);

    // At 99 ms the combined list still shows three devices; the fill runs exactly at 100.
    wait(99);
    EXPECT_EQ(model.devices().size(), 3u);
    wait(1);
    EXPECT_EQ(model.devices(), (names{"A25Q64L", "A25Q64M"}));
    // After the fill, the last matching device of that maker is highlighted and becomes the
    // working device.
    EXPECT_EQ(model.highlighted_device(), "A25Q64M") << "the last match";
    EXPECT_EQ(working_device(), "A25Q64M");

    model.confirm();
    EXPECT_EQ(model.result(), selection_result::confirmed);
    EXPECT_EQ(field_text(devi.name()), "W25Q64JV") << "the session applies the choice";
    take_working_selection();
    EXPECT_EQ(field_text(devi.name()), "A25Q64M");
    EXPECT_EQ(field_text(manuf.name()), "amic");
    EXPECT_EQ(fhead.sel_device_offset(), device_offset(5));
    fhead_def stored;
    // The head stored in the first record_size bytes of device_buff equals fhead.
    stored.assign(std::span(device_buff).first(fhead_def::record_size));
    EXPECT_EQ(stored, fhead) << "the next start restores the same chip";
}

TEST_F(DeviceSelection, KeysTypedWhileASearchHoldsTheBoxAreSearchedOnceTheTypingPauses)
{
    // A key disarms the box. Keys that follow within 1000 ms only move the re-arm later.
    type("w");
    EXPECT_FALSE(model.search_armed());
    wait(100);
    const names first_fill = model.devices();
    // Each key within the delay moves the re-arm on; nothing is searched meanwhile.
    for (const char* text : {"w2", "w25", "w25n"}) {
        // Each 600 ms gap is under the 1000 ms delay, and every key restarts it, so no search
        // runs.
        wait(600);
        type(text);
        EXPECT_FALSE(model.search_armed()) << text;
        EXPECT_EQ(model.devices(), first_fill) << text;
    }
    wait(999);
    EXPECT_EQ(model.devices(), first_fill);
    // Exactly 1000 ms after the last key, the final text is searched. That search disarms the box
    // again, and its fill follows 100 ms later.
    wait(1);
    EXPECT_EQ(model.search_text(), "w25n");
    EXPECT_FALSE(model.search_armed()) << "the search for the final text holds the box again";
    wait(100);
    EXPECT_EQ(model.devices(), names{"W25N01GV"});
    EXPECT_EQ(working_device(), "W25N01GV");

    // 100 plus 900 ms completes the 1000 ms since that search, so the box is armed again.
    wait(900);
    EXPECT_TRUE(model.search_armed());
    type("AT");
    EXPECT_EQ(model.manufacturers(), (names{"ATMEL"})) << "an armed box searches at once";
}

TEST_F(DeviceSelection, SearchTextEdgeCases)
{
    struct search_case {
        std::string text;
        names makers;
    };
    const search_case cases[] = {
        // An empty text lists every maker that has devices, with its first device.
        {"", {"amic", "ATMEL", "Microchip", "Winbond"}},
        {"Q128JV [SOP16]", {"Winbond"}},
        {"NO SUCH CHIP", {}},
        {std::string(24, 'A'), {}},
    };
    for (const auto& c : cases) {
        // Waiting 1000 ms first re-arms the box, so each text is searched the moment it is typed.
        wait(1000);
        type(c.text);
        EXPECT_EQ(model.manufacturers(), c.makers) << c.text;
    }
    // After a miss, no fill is scheduled within the next second.
    EXPECT_FALSE(model.next_due_ms() < clock.now_ms() + 1000) << "no fill timer after a miss";
}

TEST_F(DeviceSelection, CancelAndCloseKeepTheCurrentRecords)
{
    const struct {
        // A pointer to member picks cancel or close, so one loop checks both endings.
        void (device_selection::*end)();
        selection_result result;
    } cases[] = {{&device_selection::cancel, selection_result::cancelled},
                 {&device_selection::close, selection_result::closed}};
    for (const auto& c : cases) {
        // Reopening starts each case from the current records again.
        model.open();
        type("AT25");
        wait(100);
        (model.*c.end)();
        EXPECT_TRUE(model.finished());
        EXPECT_EQ(model.result(), c.result);
        // Neither ending copies the working choice into devi and manuf.
        EXPECT_EQ(field_text(devi.name()), "W25Q64JV");
        EXPECT_EQ(field_text(manuf.name()), "Winbond");
    }
}

TEST_F(DeviceSelection, DoubleClickSelectsAndConfirms)
{
    // The opening checked the current device's filter, so the click lists NOR devices only.
    model.click_manufacturer("Winbond");
    EXPECT_EQ(model.devices(), (names{"W25Q64JV", "W25Q128JV [SOP16]"}));
    // A double click both selects and confirms; devi receives the choice at
    // take_working_selection.
    model.double_click_device("W25Q128JV [SOP16]");
    EXPECT_EQ(model.result(), selection_result::confirmed);
    take_working_selection();
    EXPECT_EQ(field_text(devi.name()), "W25Q128JV [SOP16]");
    EXPECT_EQ(fhead.sel_device_index(), 1u);
}

TEST(MakerLogo, FirstEqualNameInTableOrder)
{
    // A name matches only when equal, case included. The first equal entry in table order wins,
    // and "winbond" and "" give an empty logo.
    const std::pair<std::string, maker_logo> cases[] = {
        {"GigaDevice", {'G', 1, "GigaDevice"}},
        {"Giantec", {'G', 6, "Giantec"}},
        {"ACE Technology", {'A', 0, "ACE Technology"}},
        {"ZemPro Electronic", {'Z', 1, "ZemPro Electronic"}},
        {"Tarvel", {'M', 2, "Tarvel"}},
        {"winbond", {}},
        {"", {}},
    };
    for (const auto& [name, logo] : cases) {
        EXPECT_EQ(maker_logo_for(name), logo) << name;
    }
    // An unknown name gives a logo whose placeholder() is true.
    EXPECT_TRUE(maker_logo_for("Unknown").placeholder());
}

TEST(MakerOrder, LettersWithoutCaseThenBytes)
{
    names makers{"Winbond", "amic", "ATMEL", "AMIC", "ESMT", "E-CMOS", "eon"};
    // Names compare letters without case first; names equal that way fall back to their bytes, so
    // "AMIC" comes before "amic". '-' sorts before letters, so "E-CMOS" comes before "eon".
    std::ranges::sort(makers, maker_name_before);
    EXPECT_EQ(makers, (names{"AMIC", "amic", "ATMEL", "E-CMOS", "eon", "ESMT", "Winbond"}));
}

}  // namespace
}  // namespace vnt
