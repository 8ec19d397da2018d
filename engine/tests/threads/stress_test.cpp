// A window-like thread drives the engine hard while the programmer comes
// and goes: thousands of hand-offs, status polls, preparations and message
// passes against the worker and its connection monitor. Every command
// handed over finishes exactly once, and the log shows each operation's
// messages exactly once and in order. Labelled "threads"; run it under
// ThreadSanitizer. VNT_STRESS_COMMANDS raises the number of commands.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "../sim_fixture.h"
#include "engine/front_pump.h"
#include "engine/question_relay.h"
#include "engine/tests/threads/issue_command.h"

namespace vnt::test {
namespace {

constexpr std::uint32_t chip_size = 4 * 1024;
constexpr std::uint32_t default_commands = 10000;
// The programmer leaves the bus while idle after every so many finished
// commands, and right after the hand-off of every so many issued ones; it
// comes back after some window ticks.
constexpr std::uint32_t finishes_between_idle_unplugs = 89;
constexpr std::uint32_t issues_between_busy_unplugs = 97;
constexpr std::uint32_t ticks_unplugged = 300;

std::uint32_t commands_to_run()
{
    const char* text = std::getenv("VNT_STRESS_COMMANDS");
    const long n = text != nullptr ? std::strtol(text, nullptr, 10) : 0;
    return n > 0 ? static_cast<std::uint32_t>(n) : default_commands;
}

// The commands the window issues in turn, each after the preparation.
const std::array<std::uint32_t, 7> rotation{cmd_read_id,   cmd_erase, cmd_program,    cmd_verify,
                                            cmd_read_pins, cmd_read,  cmd_read_config};

class Stress : public engine_test {
protected:
    void SetUp() override
    {
        engine_test::SetUp();
        disconnect();
        sim().set("chip", "nor:size=4K,id=EF4010,regs=1");
        use_chip(chip_spi_nor, chip_size);
        wusb.set_has_config(1);
        std::fill_n(UserBuff.begin(), chip_size, std::uint8_t{0x3C});
    }

    // The messages printed for one command, from its preparation on.
    std::vector<std::string> printed_;
};

TEST_F(Stress, CommandsWhileTheProgrammerComesAndGoes)
{
    const std::uint32_t target = commands_to_run();
    question_relay relay;
    usb_send worker(relay, clock);
    front_pump pump;
    pump.display_pass();  // what the list held before
    worker.usb_load();

    std::uint32_t issued = 0, finished = 0, refused = 0;
    std::uint32_t unplugged_ticks = 0;
    const auto unplug = [&] {
        sim().set("plugged", "0");
        unplugged_ticks = ticks_unplugged;
    };
    bool waiting = false;  // a command is handed over and not finished yet
    // Bounds the run by count: a stalled worker ends the test, not the clock.
    const std::uint64_t tick_limit = std::uint64_t{target} * 20000;
    std::uint64_t ticks = 0;
    for (; finished < target && ticks < tick_limit; ++ticks) {
        // A window's tick leaves the processor to the worker for a moment.
        std::this_thread::yield();
        TimerMsCount += 10;
        pump.progress_tick();
        relay.serve(desk);
        if (unplugged_ticks > 0 && --unplugged_ticks == 0)
            sim().set("plugged", "1");

        const display_output out = pump.display_pass();
        for (const auto& line : out.lines)
            printed_.push_back(line.text);
        if (out.finished) {
            ASSERT_TRUE(waiting) << "a finish without a command after " << finished << " commands";
            ASSERT_EQ(out.finished->code, rotation[(issued - 1) % rotation.size()]);
            // The log got the preparation's lines, the operation's own list
            // exactly once, then the end-of-command lines.
            std::vector<std::string> list;
            for (std::uint32_t i = 0; i < msglist.count(); ++i)
                list.push_back(msglist.entry(i).text);
            const auto at = std::search(printed_.begin(), printed_.end(), list.begin(), list.end());
            ASSERT_NE(at, printed_.end()) << "the operation's messages were not printed in order";
            const auto after = static_cast<std::size_t>(printed_.end() - at) - list.size();
            // The elapsed time; a read ID adds its verdict, and both IDs when it read one.
            const bool id_read = out.finished->code == cmd_read_id;
            const std::size_t end_lines = id_read ? (out.finished->result == 0 ? 3u : 2u) : 1u;
            ASSERT_EQ(after, end_lines) << "lines printed twice or out of place";
            printed_.clear();
            waiting = false;
            ++finished;
            if (finished % finishes_between_idle_unplugs == 0)
                unplug();
        }
        if (waiting || pump.batch_open() || issued == target)
            continue;

        if (issue_command(rotation[issued % rotation.size()], true).issued) {
            ++issued;
            waiting = true;
            if (issued % issues_between_busy_unplugs == 0)
                unplug();
        } else {
            ++refused;
            printed_.clear();
        }
    }
    relay.close();
    worker.usb_Colse();

    EXPECT_EQ(finished, target) << "stalled after " << ticks << " ticks";
    EXPECT_EQ(issued, finished);
    EXPECT_GT(refused, 0u) << "the programmer never went away";
    RecordProperty("commands", static_cast<int>(issued));
    RecordProperty("refused", static_cast<int>(refused));
}

}  // namespace
}  // namespace vnt::test
