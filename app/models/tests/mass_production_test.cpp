#include "app/models/mass_production.h"

#include <gtest/gtest.h>

namespace vnt {
namespace {

const log_line on_line{log_colour::ng, "Mass program Switch = ON!"};
const log_line insert_line{log_colour::ok, "Please Insert The chip!"};
const log_line remove_line{log_colour::ok, "Please Remove The chip!"};

constexpr mass_inputs idle_link{.connected = true};
constexpr mass_query no_chip{.programmer_idle = true, .chip_present = false};
constexpr mass_query chip{.programmer_idle = true, .chip_present = true};

mass_actions prompt(std::vector<log_line> lines, bool reshow = false, bool counted = false)
{
    return {
        .clear_log = true, .lines = std::move(lines), .show_run_messages_again = reshow, .counters_changed = counted};
}

class MassProduction : public ::testing::Test {
protected:
    void SetUp() override { EXPECT_EQ(mass.toggle(false), prompt({on_line})); }

    // One tick: the queries run only when the model asks for them.
    mass_actions tick(const mass_query& query, const mass_inputs& in = idle_link)
    {
        return mass.wants_query(in) ? mass.after_query(query, in) : mass_actions{};
    }

    mass_production mass;
};

TEST_F(MassProduction, PassingChipLeftInTheSocketCountsOnceAtTheFirstRemovePrompt)
{
    EXPECT_EQ(tick(no_chip), prompt({on_line, insert_line}));
    EXPECT_EQ(tick(no_chip), prompt({on_line})) << "the prompt blinks";
    EXPECT_EQ(tick(chip), mass_actions{.start_run = true});

    // Nothing while the run is pending, running or its messages are unshown.
    EXPECT_FALSE(mass.wants_query({.connected = true, .pending = 12}));
    EXPECT_FALSE(mass.wants_query({.connected = true, .messages_unshown = true}));

    EXPECT_EQ(tick(chip), prompt({on_line, remove_line}, true, true));
    EXPECT_EQ(mass.ok_number(), 1u);
    EXPECT_EQ(tick(chip), prompt({on_line}));
    EXPECT_EQ(tick(chip), prompt({on_line, remove_line}, true));
    EXPECT_EQ(tick(no_chip), mass_actions{}) << "taking it out adds nothing";
    EXPECT_EQ(mass.ok_number(), 1u);
    EXPECT_EQ(mass.fail_number(), 0u);
    EXPECT_EQ(tick(no_chip), prompt({on_line, insert_line})) << "waiting for the next chip";
}

TEST_F(MassProduction, ChipTakenOutDuringItsRunIsCountedAtRemoval)
{
    EXPECT_TRUE(tick(chip).start_run);
    EXPECT_EQ(tick(no_chip, {.connected = true, .pending = 12}), mass_actions{});
    const mass_inputs failed{.connected = true, .last_result = 4};
    EXPECT_EQ(tick(no_chip, failed), mass_actions{.counters_changed = true});
    EXPECT_EQ(mass.fail_number(), 1u);
    EXPECT_EQ(mass.state(), (mass_production::flags{.mass_program = 1}));
}

TEST_F(MassProduction, WaitsWhileDisconnectedBusyOrAManualCommandIsPending)
{
    EXPECT_FALSE(mass.wants_query({.connected = false}));
    EXPECT_EQ(mass.after_query({.programmer_idle = false, .chip_present = true}, idle_link), mass_actions{});
    EXPECT_EQ(tick(chip, {.connected = true, .pending = 17}),
              (mass_actions{.lines = {{log_colour::ng, "usb now busy.."}}}));
    EXPECT_EQ(mass.state().run_started, 0);
    EXPECT_TRUE(tick(chip).start_run);
}

TEST_F(MassProduction, SwitchingOffDuringARunLeavesItsCountToTheSingleRunRule)
{
    EXPECT_FALSE(mass.count_single_run(0)) << "runs of mass production are counted by the tick";
    EXPECT_TRUE(tick(chip).start_run);
    EXPECT_EQ(mass.toggle(false), prompt({{log_colour::ng, "Mass program Switch = OFF!"}}));
    EXPECT_EQ(mass.state(), mass_production::flags{});
    EXPECT_FALSE(mass.wants_query(idle_link));
    EXPECT_TRUE(mass.count_single_run(3));
    EXPECT_EQ(mass.fail_number(), 1u);
    mass.reset_fail();
    EXPECT_EQ(mass.fail_number(), 0u);
}

TEST_F(MassProduction, PromptsInChinese)
{
    const mass_inputs chinese{.connected = true, .chinese = true};
    EXPECT_EQ(tick(no_chip, chinese),
              prompt({{log_colour::ng, "批量烧录开关 = 已开启!"}, {log_colour::ok, "请插入芯片!"}}));
}

TEST(ChipPresent, ByInterfaceType)
{
    struct present_case {
        std::uint8_t type;
        std::optional<std::uint8_t> code;
        bool present;
    };
    const present_case cases[] = {
        {1, 255, true}, {1, 248, false}, {2, 255, true},  {3, 255, true}, {3, 248, true},           {3, 8, false},
        {4, 255, true}, {4, 248, false}, {5, 255, false}, {0, 255, true}, {1, std::nullopt, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(chip_present(c.type, c.code), c.present) << int{c.type} << " / " << (c.code ? int{*c.code} : -1);
    }
}

TEST(CounterText, PadsShortValuesAndCutsSixDigits)
{
    const std::pair<std::uint32_t, std::string> cases[] = {
        {0, "00000"},
        {7, "00007"},
        {1234, "01234"},
        {12345, "12345"},
        {123456, "23456"},
        {1234567, "1234567"},
        {4294967295u, "4294967295"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(counter_text(value), text) << value;
    }
}

}  // namespace
}  // namespace vnt
