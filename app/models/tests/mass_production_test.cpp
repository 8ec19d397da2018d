/*
 * Drives the mass-production model one tick at a time. Each tick asks wants_query whether the
 * programmer should be queried, then calls either after_query with the status and socket reading
 * or without_query with the link state alone. Both return mass_actions telling the window whether
 * to clear the log, which lines to write, and whether to start a run, reshow its messages or
 * refresh the counters. The model keeps its switch, run and count state between ticks, so every
 * result depends on the ticks before it. read_socket, chip_present and counter_text are tested
 * separately at the end.
 */
#include "app/models/mass_production.h"

#include <gtest/gtest.h>

namespace vnt {
namespace {

const log_line on_line{log_colour::ng, "Mass program Switch = ON!"};
const log_line insert_line{log_colour::ok, "Please Insert The chip!"};
const log_line remove_line{log_colour::ok, "Please Remove The chip!"};

const log_line off_line{log_colour::ng, "Mass program Switch = OFF!"};

// Only connected is set; every other input keeps its default, which is the link state in which the
// model asks for queries.
constexpr mass_inputs idle_link{.connected = true};
const mass_query no_chip{.programmer_idle = true, .socket = {socket_state::empty, {}}};
const mass_query chip{.programmer_idle = true, .socket = {socket_state::chip, {}}};

// Builds the usual prompt action: clear the log, then write the given lines. reshow asks the
// window to show the run's messages again, and counted reports a change to the ok or fail
// counters.
mass_actions prompt(std::vector<log_line> lines, bool reshow = false, bool counted = false)
{
    return {
        .clear_log = true, .lines = std::move(lines), .show_run_messages_again = reshow, .counters_changed = counted};
}

class MassProduction : public ::testing::Test {
protected:
    // Every test starts with mass production switched on, which clears the log and writes only the
    // ON line.
    void SetUp() override { EXPECT_EQ(mass.toggle(false), prompt({on_line})); }

    // One tick: the queries run only when the model asks for them.
    mass_actions tick(const mass_query& query, const mass_inputs& in = idle_link)
    {
        // When wants_query says no, the tick returns empty actions and never reads query, just
        // like a window that skips the device query.
        return mass.wants_query(in) ? mass.after_query(query, in) : mass_actions{};
    }

    mass_production mass;
};

TEST_F(MassProduction, PassingChipLeftInTheSocketCountsOnceAtTheFirstRemovePrompt)
{
    // An empty socket gives the ON line plus the insert prompt.
    EXPECT_EQ(tick(no_chip), prompt({on_line, insert_line}));
    // The next tick drops the insert line, so the prompt alternates between one line and two.
    EXPECT_EQ(tick(no_chip), prompt({on_line})) << "the prompt blinks";
    // A seated chip starts a run and leaves the log untouched.
    EXPECT_EQ(tick(chip), mass_actions{.start_run = true});

    // Nothing while the run is pending, running or its messages are unshown.
    EXPECT_FALSE(mass.wants_query({.connected = true, .pending = 12}));
    EXPECT_FALSE(mass.wants_query({.connected = true, .messages_unshown = true}));

    // The first tick after the run, with the chip still in, shows the remove prompt, reshows the
    // run's messages and counts the pass, so ok becomes 1.
    EXPECT_EQ(tick(chip), prompt({on_line, remove_line}, true, true));
    EXPECT_EQ(mass.ok_number(), 1u);
    EXPECT_EQ(tick(chip), prompt({on_line}));
    // Later remove prompts reshow the messages but change no counters, so a chip left in the
    // socket is counted only once.
    EXPECT_EQ(tick(chip), prompt({on_line, remove_line}, true));
    EXPECT_EQ(tick(no_chip), mass_actions{}) << "taking it out adds nothing";
    EXPECT_EQ(mass.ok_number(), 1u);
    EXPECT_EQ(mass.fail_number(), 0u);
    EXPECT_EQ(tick(no_chip), prompt({on_line, insert_line})) << "waiting for the next chip";
}

TEST_F(MassProduction, ChipTakenOutDuringItsRunIsCountedAtRemoval)
{
    EXPECT_TRUE(tick(chip).start_run);
    // While the run is pending the model makes no query, so it does not yet notice that the chip
    // was removed.
    EXPECT_EQ(tick(no_chip, {.connected = true, .pending = 12}), mass_actions{});
    const mass_inputs failed{.connected = true, .last_result = 4};
    // Once the run ends with result 4 and the socket is empty, the fail counter rises with no log
    // change. Only the mass_program flag stays set.
    EXPECT_EQ(tick(no_chip, failed), mass_actions{.counters_changed = true});
    EXPECT_EQ(mass.fail_number(), 1u);
    EXPECT_EQ(mass.state(), (mass_production::flags{.mass_program = 1}));
}

TEST_F(MassProduction, WaitsWhileAManualCommandIsPending)
{
    // A pending manual command blocks the run: one busy line is added without clearing the log,
    // and no run is marked as started.
    EXPECT_EQ(tick(chip, {.connected = true, .pending = 17}),
              (mass_actions{.lines = {{log_colour::ng, "usb now busy.."}}}));
    EXPECT_EQ(mass.state().run_started, 0);
    // Once nothing is pending, the same chip starts its run on the next tick.
    EXPECT_TRUE(tick(chip).start_run);
}

// Each state that keeps a chip from starting has its own blinking prompt;
// none of them starts or counts a run.
TEST_F(MassProduction, ThePromptNamesWhatKeepsAChipFromStarting)
{
    // Three of the cases below share this busy prompt, from the connection, the status query and
    // the pin query.
    const log_line busy{log_colour::ng, "Programmer busy, waiting..."};
    const struct {
        const char* what;
        mass_inputs in;
        std::optional<mass_query> query;  // nothing: the tick makes none
        log_line prompt;
    } cases[] = {
        {"unplugged", {.connected = false}, std::nullopt, {log_colour::ng, "Programmer unplugged: please connect it!"}},
        {"claimed by another program",
         {.connected = false, .absence = programmer_absence::claimed},
         std::nullopt,
         {log_colour::ng, "Programmer busy: another program holds it!"}},
        {"answering busy on connection", {.connected = false, .absence = programmer_absence::busy}, std::nullopt, busy},
        {"answering busy to the status query", idle_link, mass_query{.programmer_idle = false}, busy},
        {"failing the pin query", idle_link, mass_query{.programmer_idle = true}, busy},
        {"pins without contact",
         idle_link,
         mass_query{.programmer_idle = true, .socket = {socket_state::open_pins, "3, 5"}},
         {log_colour::ng, "Pins without contact: 3, 5"}},
    };
    for (const auto& c : cases) {
        const auto one_tick = [&] {
            EXPECT_EQ(mass.wants_query(c.in), c.query.has_value()) << c.what;
            // wants_query must agree with whether the case carries a query; cases without one go
            // to without_query.
            return c.query ? mass.after_query(*c.query, c.in) : mass.without_query(c.in);
        };
        EXPECT_EQ(one_tick(), prompt({on_line, c.prompt})) << c.what;
        EXPECT_EQ(one_tick(), prompt({on_line})) << c.what << ": the prompt blinks";
        // After both ticks only the mass_program flag is set, so no case started a run.
        EXPECT_EQ(mass.state(), (mass_production::flags{.mass_program = 1})) << c.what;
    }
    EXPECT_EQ(mass.without_query(idle_link), mass_actions{}) << "connected: the queries tell";
}

TEST_F(MassProduction, AFailedPinQueryNeitherCountsNorEndsARun)
{
    EXPECT_TRUE(tick(chip).start_run);
    // A socket reading left at its default is a failed pin query: it shows the busy prompt, but
    // the run stays marked as started.
    EXPECT_EQ(tick({.programmer_idle = true}), prompt({on_line, {log_colour::ng, "Programmer busy, waiting..."}}));
    EXPECT_EQ(mass.state().run_started, 1);
    // The next good reading ends that run as a pass: remove prompt, reshown messages and a counter
    // change.
    EXPECT_EQ(tick(chip), prompt({on_line, remove_line}, true, true));
    // Unplugged with the chip still in: the remove prompt goes on once it is back.
    const mass_inputs unplugged{.connected = false};
    // The first unplugged tick is the blinking half and shows only the ON line; the second names
    // the cause.
    EXPECT_EQ(mass.without_query(unplugged), prompt({on_line}));
    EXPECT_EQ(mass.without_query(unplugged),
              prompt({on_line, {log_colour::ng, "Programmer unplugged: please connect it!"}}));
    // Once the programmer is back with the chip still in, the prompt keeps blinking and the chip
    // is not counted a second time.
    EXPECT_EQ(tick(chip), prompt({on_line}));
    EXPECT_EQ(mass.ok_number(), 1u);
}

TEST_F(MassProduction, StopAfterSwitchesOffAtTheLimitOfGoodChipsSinceSwitchedOn)
{
    mass.set_stop_after(2);
    const mass_inputs failed{.connected = true, .last_result = 4};
    // A failed chip counts as no good chip; taking a chip out before its
    // remove prompt counts it as well.
    EXPECT_TRUE(tick(chip).start_run);
    EXPECT_EQ(tick(no_chip, failed), mass_actions{.counters_changed = true});
    EXPECT_TRUE(tick(chip).start_run);
    EXPECT_EQ(tick(no_chip), mass_actions{.counters_changed = true});
    EXPECT_TRUE(mass.on());
    // The limit: the run's messages stay in the log, the lines say why it stopped.
    EXPECT_TRUE(tick(chip).start_run);
    // The second good chip reaches the limit of 2. The log is not cleared, the OFF line and the
    // reason are appended, and every flag is cleared.
    EXPECT_EQ(tick(chip), (mass_actions{.lines = {off_line,
                                                  {log_colour::ng,
                                                   "Stop after 2 good chips: mass "
                                                   "production stopped!"}},
                                        .counters_changed = true}));
    EXPECT_FALSE(mass.on());
    EXPECT_EQ(mass.state(), mass_production::flags{});
    EXPECT_EQ(mass.ok_number(), 2u);
    EXPECT_EQ(mass.fail_number(), 1u);

    // Switched on again, the good chips count from 0; 0 is no limit.
    mass.toggle(false);
    EXPECT_TRUE(tick(chip).start_run);
    EXPECT_EQ(tick(no_chip).lines, log_lines{});
    EXPECT_TRUE(mass.on());
    mass.set_stop_after(0);
    EXPECT_TRUE(tick(chip).start_run);
    EXPECT_EQ(tick(no_chip).lines, log_lines{});
    EXPECT_TRUE(mass.on());
}

TEST_F(MassProduction, SwitchingOffDuringARunLeavesItsCountToTheSingleRunRule)
{
    // While the switch is on, count_single_run declines to count and returns false.
    EXPECT_FALSE(mass.count_single_run(0)) << "runs of mass production are counted by the tick";
    EXPECT_TRUE(tick(chip).start_run);
    // Switching off during a run clears every flag, so wants_query stops asking and the run's
    // result is left to count_single_run.
    EXPECT_EQ(mass.toggle(false), prompt({{log_colour::ng, "Mass program Switch = OFF!"}}));
    EXPECT_EQ(mass.state(), mass_production::flags{});
    EXPECT_FALSE(mass.wants_query(idle_link));
    // Once switched off, count_single_run counts result 3 as a failure and returns true.
    EXPECT_TRUE(mass.count_single_run(3));
    EXPECT_EQ(mass.fail_number(), 1u);
    mass.reset_fail();
    EXPECT_EQ(mass.fail_number(), 0u);
}

TEST_F(MassProduction, PromptsInChinese)
{
    // The chinese input switches both prompt lines to Chinese.
    const mass_inputs chinese{.connected = true, .chinese = true};
    EXPECT_EQ(tick(no_chip, chinese),
              prompt({{log_colour::ng, "批量烧录开关 = 已开启!"}, {log_colour::ok, "请插入芯片!"}}));
}

TEST(ReadSocket, TellsAnEmptySocketFromAChipWithOpenPins)
{
    // read_socket combines interface type, pin count and the pin code into a socket state, and
    // names the pins without contact. The same code reads differently by type: 0x08 is empty for
    // type 1 but open pins for type 4. 0xFB clears bit 2, which is pin 3 in the 8-pin view and pin
    // 9 in the 16-pin one. Type 5 at 0xFF reads as empty, and no code at all gives unread.
    const struct {
        std::uint8_t type, pin_count;
        std::optional<std::uint8_t> code;
        socket_reading reading;
    } cases[] = {
        {1, 8, 0xFF, {socket_state::chip, {}}},
        {1, 8, 0x08, {socket_state::empty, {}}},
        {1, 8, 0x00, {socket_state::empty, {}}},
        {1, 8, 0xFB, {socket_state::open_pins, "3"}},
        {1, 16, 0xFB, {socket_state::open_pins, "9"}},
        {3, 8, 0xF8, {socket_state::chip, {}}},
        {3, 8, 0xEF, {socket_state::open_pins, "5"}},
        {4, 8, 0x10, {socket_state::empty, {}}},
        {4, 8, 0x08, {socket_state::open_pins, "1, 2, 3, 5, 6, 7, 8"}},
        {5, 8, 0xFF, {socket_state::empty, {}}},
        {1, 8, std::nullopt, {socket_state::unread, {}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(read_socket(c.type, c.pin_count, c.code), c.reading)
            << int{c.type} << " / " << (c.code ? int{*c.code} : -1);
    }
}

TEST(ChipPresent, ByInterfaceType)
{
    struct present_case {
        std::uint8_t type;
        std::optional<std::uint8_t> code;
        bool present;
    };
    // Type 3 treats 248 as present, where types 1 and 4 do not. Type 5 is never present at 255,
    // type 0 is present at 255, and no code at all means no chip.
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
    // Values below 100000 are padded to five digits, and six-digit values keep only their last
    // five, so 123456 shows as "23456". Values of seven digits or more are printed in full.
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
