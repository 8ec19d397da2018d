/*
 * Tests the parser that turns fault-rule text into a fault_plan and the injector that applies
 * per-command rules. parse_faults returns a variant holding either the plan or an error message. A
 * plan's rules either hit commands, counted by fault_injector as commands arrive, or describe the
 * socket; conditions() gathers the latter into open pins, a chip id, fixed and random flips and
 * ECC errors.
 */
#include "sim/fault_plan.h"

#include <gtest/gtest.h>

namespace vnt::sim {
namespace {

// gtest evaluates a streamed message only when the check fails, so std::get<std::string> is
// reached only when the variant holds the error text. On that path the std::get<fault_plan> below
// then throws, which ends the test.
fault_plan parse_ok(std::string_view text)
{
    auto plan = parse_faults(text);
    EXPECT_TRUE(std::holds_alternative<fault_plan>(plan)) << std::get<std::string>(plan);
    return std::get<fault_plan>(plan);
}

TEST(FaultPlan, ParsesRulesWithOptions)
{
    // Rules are separated by ';' or newlines and options follow the kind as key=value. A '#'
    // comment runs to the end of its line, so "flip" after the newline is still parsed, giving six
    // rules.
    const auto plan = parse_ok(
        "refuse on=write count=2\n late on=erase reads=2; reply-size size=65 reply=1;"
        "unplug at=12 replug=3; # comment\nflip addr=0x1234 mask=0x80; busy");
    ASSERT_EQ(plan.rules.size(), 6u);
    EXPECT_EQ(plan.rules[0].kind, fault_kind::refuse);
    EXPECT_EQ(plan.rules[0].on, command::write);
    EXPECT_EQ(plan.rules[0].count, 2u);
    EXPECT_EQ(plan.rules[1].reads, 2u);
    EXPECT_EQ(plan.rules[2].size, 65u);
    EXPECT_EQ(plan.rules[2].reply, 1u);
    EXPECT_EQ(plan.rules[3].at, 12u);
    EXPECT_EQ(plan.rules[3].replug, 3u);
    EXPECT_EQ(plan.rules[4].address, 0x1234u);
    // "busy" with no on= option is bound to the status command.
    EXPECT_EQ(plan.rules[5].on, command::status);  // busy concerns the status poll
}

TEST(FaultPlan, RejectsMistakes)
{
    // Each text must give an error: an unknown kind or command, a missing required option, a zero
    // count, an option the kind does not take, or a flip rate of 0, 1.5 or non-numeric.
    for (const char* text :
         {"explode", "refuse on=frobnicate", "reply-size", "reply-size size=64", "late reads=0", "chip-id",
          "open-pin pin=9", "refuse nth=0", "flip mask=0x100", "no-chip pin=3", "refuse size=3", "flip rate=0",
          "flip rate=1.5", "flip rate=x", "flip seed=3", "ecc page=3", "ecc bits=0", "ecc page=1 bits=2 rate=0.5"})
        EXPECT_TRUE(std::holds_alternative<std::string>(parse_faults(text))) << text;
    // Empty text is a valid plan with no rules.
    EXPECT_TRUE(parse_ok("").rules.empty());
}

TEST(FaultPlan, ConditionsDescribeTheSocket)
{
    const auto c = parse_ok("open-pin pin=3; open-pin pin=8; chip-id value=C84017; flip addr=16; no-chip").conditions();
    // Pins 3 and 8 set bits 2 and 7, giving 0x04 | 0x80 = 0x84, so pin n maps to bit n-1.
    EXPECT_EQ(c.open_pins, 0x84);
    EXPECT_EQ(c.id, 0xC84017u);
    ASSERT_EQ(c.flips.size(), 1u);
    // A flip with no mask defaults to mask 0x01.
    EXPECT_EQ(c.flips[0].mask, 0x01);
    EXPECT_TRUE(c.no_chip);
}

TEST(FaultPlan, RandomFlipsAndEccErrorsAreConditions)
{
    const auto c = parse_ok("flip rate=0.001 seed=42; ecc page=0x40 bits=6").conditions();
    // A flip given a rate becomes the single random setting, not an entry in flips.
    EXPECT_TRUE(c.flips.empty());
    ASSERT_TRUE(c.random.has_value());
    EXPECT_DOUBLE_EQ(c.random->rate, 0.001);
    EXPECT_EQ(c.random->seed, 42u);
    ASSERT_EQ(c.ecc_errors.size(), 1u);
    EXPECT_EQ(c.ecc_errors[0].page, 0x40u);
    EXPECT_EQ(c.ecc_errors[0].bits, 6u);
}

TEST(FaultInjector, HitsTheNthMatchingCommandForCountTimes)
{
    // With nth=2 count=2, the first matching write passes, the second and third are hit, and later
    // writes pass. Only writes advance this rule's counter, so the interleaved reads do not shift
    // it. count=all hits every status poll.
    fault_injector faults(parse_ok("refuse on=write nth=2 count=2; lost-reply on=status count=all"));
    std::vector<bool> write_hits;
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(faults.on_command(command::read).empty());
        write_hits.push_back(!faults.on_command(command::write).empty());
    }
    EXPECT_EQ(write_hits, (std::vector<bool>{false, true, true, false, false}));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(faults.on_command(command::status).size(), 1u);
}

}  // namespace
}  // namespace vnt::sim
