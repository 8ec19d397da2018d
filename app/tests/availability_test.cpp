/*
 * Checks how proItemDisp_init turns a chip description and a job into the state of the six Auto
 * items, their action buttons and the related controls. Each case builds a device with chosen
 * operations and a job with chosen ticks through the helpers below. It then calls proItemDisp_init
 * with a source, either device_defaults or loaded_job, and compares both the returned view and the
 * job bytes the call rewrote. For chip types without rules the call returns an empty view and
 * leaves the job as it was.
 */
#include "app/availability.h"

#include <gtest/gtest.h>

#include <array>

namespace vnt::app {
namespace {

// A chip of `type` that has every operation, registers and security registers.
device_def full_device(std::uint8_t type)
{
    device_def dev;
    dev.set_chip_type(type);
    std::ranges::fill(dev.operations(), std::uint8_t{1});
    dev.set_config_count(2);
    dev.set_has_secreg(1);
    return dev;
}

// Every Auto step and the security-register switch start ticked, so each test sees which ones
// proItemDisp_init clears rather than which ones it sets.
wusb_def job_for(std::uint8_t type, std::uint8_t check_id)
{
    wusb_def job;
    job.set_chip_type(type);
    job.set_check_id(check_id);
    std::ranges::fill(job.auto_steps(), std::uint8_t{1});
    job.set_secreg_on(1);
    return job;
}

// The five Auto step bytes and the security switch are packed in the order of the view's items
// (erase, blank, program, verify, register writing, security), so they compare element by element
// with the expected ticks.
std::array<std::uint8_t, auto_item_count> item_bytes(const wusb_def& job)
{
    const auto s = job.auto_steps();
    return {s[0], s[1], s[2], s[3], s[4], job.secreg_on()};
}

// Shorthands for the states the cases expect. All three item states share the first flag and
// differ in whether the box can be used and whether it is ticked. hidden_on clears the first
// control flag but keeps the second.
constexpr item_state ticked{true, true, true};
constexpr item_state unticked{true, true, false};
constexpr item_state disabled{true, false, false};
constexpr control_state on{true, true};
constexpr control_state hidden_on{false, true};
constexpr control_state hidden{false, false};

// One row per chip family: the expected items, action buttons, register-reading control, and
// whether reading the ID is enabled.
struct family_case {
    const char* name;
    std::uint8_t type;
    std::array<item_state, auto_item_count> items;
    std::array<control_state, auto_item_count> actions;
    control_state read_config;
    bool read_id;
};

class DeviceDefaults : public ::testing::TestWithParam<family_case> {};

TEST_P(DeviceDefaults, FollowTheChipFamily)
{
    const auto& c = GetParam();
    device_def dev = full_device(c.type);
    wusb_def job = job_for(c.type, 1);

    // With device_defaults the ticks come from the chip family and not from the job, which arrived
    // with every item ticked.
    const auto view = proItemDisp_init(job, dev, item_source::device_defaults);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->items, c.items);
    EXPECT_EQ(view->actions, c.actions);
    EXPECT_EQ(view->read_config, c.read_config);
    EXPECT_EQ(view->read_id_enabled, c.read_id);
    // Each job byte must end up equal to the item's ticked flag, so an unticked or disabled item
    // leaves a 0 in the job.
    std::array<std::uint8_t, auto_item_count> expected{};
    for (std::size_t i = 0; i < auto_item_count; ++i)
        expected[i] = c.items[i].checked ? 1 : 0;
    EXPECT_EQ(item_bytes(job), expected);
}

// Blank check and register writing are offered but never ticked by a chip change.
INSTANTIATE_TEST_SUITE_P(Families, DeviceDefaults,
                         ::testing::Values(family_case{"SpiNor",
                                                       chip_spi_nor,
                                                       {ticked, unticked, ticked, ticked, unticked, ticked},
                                                       {on, on, on, on, on, hidden_on},
                                                       on,
                                                       true},
                                           family_case{"SpiNand",
                                                       chip_spi_nand,
                                                       {ticked, unticked, ticked, ticked, unticked, ticked},
                                                       {on, on, on, on, on, hidden_on},
                                                       on,
                                                       true},
                                           family_case{"I2c",
                                                       chip_i2c_eeprom,
                                                       {disabled, disabled, ticked, ticked, disabled, disabled},
                                                       {hidden, hidden, on, on, hidden, hidden},
                                                       hidden,
                                                       false},
                                           family_case{"Microwire",
                                                       chip_microwire_eeprom,
                                                       {ticked, unticked, ticked, ticked, disabled, disabled},
                                                       {on, on, on, on, hidden, hidden},
                                                       hidden,
                                                       false}),
                         [](const auto& test) { return std::string(test.param.name); });

// The chip offers only program and verify. It also carries a write_config operation although
// config_count is left at zero, and has_secreg is never set.
TEST(Availability, UnsupportedOperationsAreClearedAndDisabled)
{
    device_def dev;
    dev.set_chip_type(chip_spi_nor);
    dev.operations()[step_program] = 1;
    dev.operations()[step_verify] = 1;
    dev.operations()[step_write_config] = 1;  // stale: the chip has no registers
    wusb_def job = job_for(chip_spi_nor, 0);

    const auto view = proItemDisp_init(job, dev, item_source::device_defaults);
    ASSERT_TRUE(view);
    // Only program and verify, positions 2 and 3, survive. Erase, blank check, register writing
    // and the security registers are cleared because the device lacks them.
    EXPECT_EQ(item_bytes(job), (std::array<std::uint8_t, auto_item_count>{0, 0, 1, 1, 0, 0}));
    EXPECT_EQ(view->item(auto_item::erase), unticked);  // the box stays usable, the button does not
    EXPECT_EQ(view->action(auto_item::erase), (control_state{true, false}));
    EXPECT_EQ(view->item(auto_item::write_config), disabled);
    EXPECT_EQ(view->config_editor, (control_state{true, false}));
    EXPECT_EQ(view->read_security, hidden);
    EXPECT_FALSE(view->read_id_enabled);
    // proItemDisp_init also edits the device itself: the write_config operation is cleared because
    // the chip has no registers.
    EXPECT_EQ(dev.operations()[step_write_config], 0);
}

// With loaded_job the job's own ticks stay, including blank check and register writing, which the
// device defaults would untick. Only what the chip cannot do, here erase, is cleared.
TEST(Availability, LoadedJobKeepsTheOperatorsTicksWhereTheChipAllowsThem)
{
    device_def dev = full_device(chip_spi_nor);
    dev.operations()[step_erase] = 0;
    wusb_def job = job_for(chip_spi_nor, 1);
    job.auto_steps()[step_verify] = 0;

    const auto view = proItemDisp_init(job, dev, item_source::loaded_job);
    ASSERT_TRUE(view);
    // Blank check and register writing stay ticked as saved; erase is not offered.
    EXPECT_EQ(item_bytes(job), (std::array<std::uint8_t, auto_item_count>{0, 1, 1, 0, 1, 1}));
    EXPECT_EQ(view->item(auto_item::blank), ticked);
    EXPECT_EQ(view->item(auto_item::verify), unticked);
}

// Chip type 0 and chip_mcu have no rules. The call returns nothing and the job keeps all six bytes
// at 1.
TEST(Availability, ChipsWithoutRulesKeepTheirItems)
{
    for (const std::uint8_t type : {std::uint8_t{0}, std::uint8_t{chip_mcu}}) {
        device_def dev = full_device(type);
        wusb_def job = job_for(type, 1);
        EXPECT_FALSE(proItemDisp_init(job, dev, item_source::device_defaults));
        EXPECT_EQ(item_bytes(job), (std::array<std::uint8_t, auto_item_count>{1, 1, 1, 1, 1, 1}));
    }
}

}  // namespace
}  // namespace vnt::app
