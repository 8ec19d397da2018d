// Gang runs: the serial numbers each socket gets, the workers' command line,
// and three simulated programmers run by worker processes of the tool.
#include <gtest/gtest.h>

#include <signal.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "cli/gang_run.h"
#include "cli/gang_serials.h"
#include "cli/gang_table.h"
#include "cli/worker_process.h"
#include "cli_fixture.h"
#include "core/printable_text.h"
#include "serial_project.h"

namespace vnt::cli::test {
namespace {

// Copies start into the front of s.start, so start must not be longer than that array.
serial_settings serials(std::vector<std::uint8_t> start, std::uint8_t width, std::uint32_t step, std::uint32_t quantity)
{
    serial_settings s;
    std::ranges::copy(start, s.start.begin());
    s.width = width;
    s.step = step;
    s.quantity = quantity;
    return s;
}

TEST(GangSerials, EachSocketStartsAStepFurtherAndStepsOverAllSockets)
{
    // Each socket's start is the whole start plus socket times step, added as a little-endian
    // number of width bytes that wraps within that width; its step is step times sockets, and its
    // quantity is the whole quantity shared out and rounded up. For example, FE 00 07 is 0x0700FE,
    // plus 5 gives 0x070103, that is 03 01 07, with step 15 and 9/3 = 3 chips. FF FF plus 1 wraps
    // to 00 00 and leaves the byte 0x42, beyond the width, alone.
    const struct {
        serial_settings whole;
        unsigned socket, sockets;
        serial_settings share;
    } cases[] = {
        {serials({0x10, 0}, 2, 1, 10000), 0, 3, serials({0x10, 0}, 2, 3, 3334)},
        {serials({0x10, 0}, 2, 1, 10000), 2, 3, serials({0x12, 0}, 2, 3, 3334)},
        {serials({0xFE, 0x00, 0x07}, 3, 5, 9), 1, 3, serials({0x03, 0x01, 0x07}, 3, 15, 3)},
        {serials({0xFF, 0xFF, 0x42}, 2, 1, 4), 1, 2, serials({0x00, 0x00, 0x42}, 2, 2, 2)},  // wraps in its width
        {serials({7}, 1, 85, 1), 2, 3, serials({7 + 170}, 1, 255, 1)},                       // the largest step
        {serials({1, 2}, 2, 9, 5), 0, 1, serials({1, 2}, 2, 9, 5)},                          // one socket: as set
    };
    for (const auto& c : cases) {
        const auto share = socket_serials(c.whole, c.socket, c.sockets);
        ASSERT_TRUE(std::holds_alternative<serial_settings>(share)) << std::get<std::string>(share);
        EXPECT_EQ(std::get<serial_settings>(share), c.share) << "socket " << c.socket << " of " << c.sockets;
    }
    // A step of 86 over 3 sockets needs 258, beyond one byte's range, so the result is a message
    // instead of settings.
    const auto refused = socket_serials(serials({0}, 2, 86, 10), 0, 3);
    ASSERT_TRUE(std::holds_alternative<std::string>(refused));
    EXPECT_EQ(std::get<std::string>(refused),
              "3 sockets with the serial-number step 86 need the step 258, beyond the step's range 1-255");
}

TEST(GangOptions, WorkersGetTheCommandLineWithoutGangAndTheProgrammerList)
{
    // The worker command line drops the gang command and its --programmers option in either
    // spelling and keeps every other option; in the third case the first gang is the value of
    // --device and stays.
    const struct {
        std::vector<std::string_view> args;
        std::vector<std::string> worker;
    } cases[] = {
        {{"gang", "auto", "a.bin"}, {"auto", "a.bin"}},
        {{"--sim", "gang", "--programmers", "1-1.1,1-1.3", "auto", "a.bin"}, {"--sim", "auto", "a.bin"}},
        {{"--device", "gang", "gang", "--programmers=1-1.2", "verify", "--", "-x.bin"},
         {"--device", "gang", "verify", "--", "-x.bin"}},
        {{"gang", "--mass", "--count", "3", "auto", "a.bin"}, {"--mass", "--count", "3", "auto", "a.bin"}},
    };
    for (const auto& c : cases) {
        const auto parsed = parse_options(c.args);
        ASSERT_TRUE(std::holds_alternative<options>(parsed)) << std::get<std::string>(parsed);
        EXPECT_EQ(std::get<options>(parsed).worker_args, c.worker);
    }
    // The --programmers list is split at its commas.
    const auto listed = std::get<options>(parse_options(cases[1].args));
    EXPECT_EQ(listed.programmers, (std::vector<std::string>{"1-1.1", "1-1.3"}));
    // Each of these must be refused with a message; a failing case is identified only by its
    // argument count.
    for (const auto& wrong : std::vector<std::vector<std::string_view>>{{"gang"},
                                                                        {"gang", "devices"},
                                                                        {"gang", "gang", "auto"},
                                                                        {"gang", "verify"},
                                                                        {"--socket", "3/3", "auto"},
                                                                        {"--count", "2", "auto"},
                                                                        {"--mass", "--count", "0", "auto"},
                                                                        {"--mass", "--count=2x", "auto"},
                                                                        {"--mass", "verify", "a.bin"},
                                                                        {"--mass", "gang", "program", "a.bin"}})
        EXPECT_TRUE(std::holds_alternative<std::string>(parse_options(wrong))) << wrong.size();
}

TEST(GangTable, RowsCutLongTextsOnWholeCharactersAndTheSummaryNamesEachFailure)
{
    socket_state s;
    s.programmer = "1-1.2";
    s.chip = "W25Q64JV [SOP8]";
    s.step = "编程中编程中编程中编程中编程中";  // three bytes a character
    s.percent = 40;
    // The step text is cut to fit its column and ends with a tilde, after whole three-byte
    // characters and never inside one.
    const std::string row = socket_row(s, false);
    EXPECT_TRUE(row.starts_with("1-1.2        W25Q64JV [SOP8]    编程中编程中编程~")) << row;
    // Walking the row by UTF-8 sequence length checks that no character was split; a length of 0
    // fails the test.
    for (std::string_view rest = row; !rest.empty();) {
        const auto length = utf8_sequence_length(rest);
        ASSERT_NE(length, 0u) << row;
        rest.remove_prefix(length);
    }
    socket_state failed = s;
    failed.result = socket_state::outcome::failed;
    failed.reason = "Verify Fail!";
    socket_state passed = s;
    passed.result = socket_state::outcome::passed;
    // The summary names each failed socket with its reason and ends with how many sockets passed.
    EXPECT_EQ(gang_summary({passed, failed, passed}, false),
              (std::vector<std::string>{"failed: 1-1.2: Verify Fail!", "gang: 2 of 3 sockets passed"}));

    // A mass run: the chips per socket, the last bad chip's reason, the totals.
    socket_state counted = s;
    // counted keeps the default result it copied from s, so the summary counts it as not passed
    // and lists it with its empty reason.
    counted.good = 12;
    counted.bad = 1;
    counted.last_bad = "Verify Fail!";
    EXPECT_TRUE(socket_row(counted, true).ends_with(" 12/1      Verify Fail!")) << socket_row(counted, true);
    passed.good = 3;
    // The totals add the sockets' counts: 12 + 3 = 15 good and 1 bad.
    EXPECT_EQ(
        gang_summary({counted, passed}, true),
        (std::vector<std::string>{"1-1.2: 12 good, 1 bad (the last bad chip: Verify Fail!)", "1-1.2: 3 good, 0 bad",
                                  "failed: 1-1.2: ", "gang: 1 of 2 sockets passed; 15 good chips, 1 bad"}));
}

// Three simulated programmers whose state the worker processes share.
class Gang : public sim_test {
protected:
    void SetUp() override
    {
        sim_test::SetUp();
        // Worker processes take the simulator settings from the environment, while this process
        // sets them through sim(); both name one state directory, so all of them share the three
        // programmers.
        fs::create_directories(state());
        ::setenv("VNT561_SIM_PROGRAMMERS", "3", 1);
        ::setenv("VNT561_SIM_STATE", state().c_str(), 1);
        ::setenv("VNT561_SIM_CHIP", "W25Q64JV", 1);
        sim().set("programmers", "3");
        sim().set("state", state().string());
        // Workers run the built tool instead of this test binary.
        set_worker_program(VNT561_CLI_PATH);
        write_file(file("image.bin"), random_bytes(0x20000, 4));
    }
    void TearDown() override
    {
        // Without this cleanup, the environment variables and the shared simulator state would
        // carry into the next test in this process.
        set_worker_program("/proc/self/exe");
        for (const char* name :
             {"VNT561_SIM_PROGRAMMERS", "VNT561_SIM_STATE", "VNT561_SIM_CHIP", "VNT561_SIM_FAULTS", "VNT561_SIM_TRACE"})
            ::unsetenv(name);
        sim().set("state", "");
        sim().set("programmers", "1");
        sim_test::TearDown();
    }

    fs::path state() const { return file("sim-state"); }

    std::size_t logged_runs() const
    {
        std::size_t lines = 0;
        // Counts every line in the production log files except header lines, which start with
        // time, so the result is one line per logged run.
        for (const auto& entry : fs::directory_iterator(app_dir() / "production-log")) {
            std::ifstream in(entry.path());
            for (std::string line; std::getline(in, line);)
                lines += line.starts_with("time,") ? 0 : 1;
        }
        return lines;
    }
};

TEST_F(Gang, AutoProgramsAndVerifiesEverySocketAndOneFaultFailsOnlyItsSocket)
{
    // Each socket's row shows its programmer ID padded out to the chip column, and each passing
    // socket adds one log line.
    const auto r = sim_cli({"--device", "W25Q64JV", "gang", "auto", file("image.bin").string()});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    for (const char* id : {"1-1.1", "1-1.2", "1-1.3"})
        EXPECT_TRUE(contains(r.out, std::string(id) + std::string(8, ' ') + "W25Q64JV [SOP8]")) << r.out;
    EXPECT_TRUE(contains(r.out, "gang: 3 of 3 sockets passed\n")) << r.out;
    EXPECT_EQ(logged_runs(), 3u);

    ::setenv("VNT561_SIM_FAULTS", "flip addr=0x10 mask=0x01 programmer=2", 1);
    // With --json, every output line must parse as JSON, the summary moves to standard error, and
    // the last object is the result.
    const auto faulty =
        sim_cli({"gang", "--json", "--programmers", "1-1.1,1-1.2,1-1.3", "auto", file("image.bin").string()});
    EXPECT_EQ(faulty.status, 1) << faulty.out;
    EXPECT_TRUE(contains(faulty.err, "failed: 1-1.2: Verify Fail!\ngang: 2 of 3 sockets passed\n")) << faulty.err;
    std::istringstream lines(faulty.out);
    nlohmann::json last;
    for (std::string line; std::getline(lines, line);) {
        ASSERT_TRUE(nlohmann::json::accept(line)) << line;
        last = nlohmann::json::parse(line);
    }
    EXPECT_EQ(last["event"], "result");
    EXPECT_EQ(last["command"], "gang");
    EXPECT_EQ(last["ok"], false);
    EXPECT_EQ(last["reason"], "failed: 1-1.2: Verify Fail!");
    // The six lines are the three from the earlier run plus three from this one.
    EXPECT_EQ(logged_runs(), 6u) << "a failed run is logged too";
}

TEST_F(Gang, EverySocketWritesItsOwnSerialNumbersAndAStepTooLargeForTheGangIsRefused)
{
    const std::string project = file("job.V5P").string();
    // The saved project carries the image and the device, so the gang run needs only --project.
    ASSERT_EQ(sim_cli({"--device", "W25Q64JV", "--image", file("image.bin").string(), "save-project", project}).status,
              0);
    set_serial_numbers(project, {4, {0x78, 0x56, 0x34, 0x12}, 3, 0x100000, 10});
    ::setenv("VNT561_SIM_TRACE", file("trace.txt").c_str(), 1);
    const auto r = sim_cli({"--project", project, "gang", "auto"});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    for (int socket = 0; socket < 3; ++socket) {
        SCOPED_TRACE("socket " + std::to_string(socket));
        // Socket n's first serial byte is 0x78 plus 3n; its step 9 is 3 times 3, and its quantity
        // 4 is 10 chips over 3 sockets rounded up.
        const auto job = last_job_block(file("trace.txt." + std::to_string(socket + 1)));
        ASSERT_EQ(job.size(), 2048u);
        const auto first = static_cast<std::uint8_t>(0x78 + 3 * socket);
        EXPECT_EQ((std::array{job[104], job[105], job[106], job[107]}),
                  (std::array<std::uint8_t, 4>{first, 0x56, 0x34, 0x12}));
        EXPECT_EQ(job[120] | job[121] << 8, 9) << "three sockets step over each other's numbers";
        EXPECT_EQ(job[128], 4) << "ten chips shared by three sockets";
    }

    // With the first trace removed, its absence after the refused run shows that no worker was
    // started.
    fs::remove(file("trace.txt.1"));
    set_serial_numbers(project, {4, {0x78, 0x56, 0x34, 0x12}, 86, 0x100000, 10});
    const auto refused = sim_cli({"--project", project, "gang", "auto"});
    EXPECT_EQ(refused.status, 1) << refused.out << refused.err;
    EXPECT_TRUE(contains(refused.err,
                         "3 sockets with the serial-number step 86 need the step 258, beyond the step's range 1-255"))
        << refused.err;
    EXPECT_FALSE(fs::exists(file("trace.txt.1"))) << "refused before any worker started";
}

TEST_F(Gang, MassProductionGoesOnPerSocketAsChipsComeAndGoUntilEachSocketHasItsCount)
{
    // Each socket sees its chip taken out and another put in at its own pin
    // tests; the third socket's first chip is refused its erase.
    ::setenv("VNT561_SIM_FAULTS",
             "no-chip on=pins nth=2 count=1 programmer=1; no-chip on=pins nth=2 count=3 programmer=2; "
             "refuse on=erase programmer=3; no-chip on=pins nth=2 count=1 programmer=3; "
             "no-chip on=pins nth=4 count=1 programmer=3",
             1);
    // Each socket must reach 2 good chips, and socket 3 goes on past its bad chip to a second good
    // one, so 6 good and 1 bad chip are logged.
    const auto r = sim_cli({"--device", "W25Q64JV", "--pin-check", "off", "gang", "--mass", "--count", "2", "auto",
                            file("image.bin").string()});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_TRUE(
        contains(r.out, "1-1.1: 2 good, 0 bad\n1-1.2: 2 good, 0 bad\n1-1.3: 2 good, 1 bad (the last bad chip: "))
        << r.out;
    EXPECT_TRUE(contains(r.out, "gang: 3 of 3 sockets passed; 6 good chips, 1 bad\n")) << r.out;
    EXPECT_EQ(logged_runs(), 7u) << "every chip, good or bad, is logged";
}

// Kills the worker of one socket as soon as it has started.
class killing_launcher final : public spawned_workers {
public:
    // victim is the 0-based position, in start order, of the worker to kill.
    explicit killing_launcher(int victim) : spawned_workers(VNT561_CLI_PATH), victim_(victim) {}
    std::optional<worker> start(const std::vector<std::string>& args, std::string& why) override
    {
        auto started = spawned_workers::start(args, why);
        // started_ counts only successful starts, so victim 1 is the second worker; SIGKILL leaves
        // it no chance to report a result.
        if (started && started_++ == victim_)
            ::kill(started->pid, SIGKILL);
        return started;
    }

private:
    int victim_;
    int started_ = 0;
};

TEST_F(Gang, AKilledWorkerFailsItsSocketOnly)
{
    killing_launcher launcher(1);
    const std::vector<std::string> args{"--app-dir", app_dir().string(), "--sim", "auto", file("image.bin").string()};
    // The empty callback ignores progress updates; the killed worker belongs to socket 1-1.2, and
    // the other two sockets must still pass.
    const auto sockets = run_gang({"1-1.1", "1-1.2", "1-1.3"}, args, launcher, [](const auto&) {});
    ASSERT_EQ(sockets.size(), 3u);
    EXPECT_EQ(sockets[0].result, socket_state::outcome::passed) << sockets[0].reason;
    EXPECT_EQ(sockets[1].result, socket_state::outcome::failed);
    // The reason gives both the signal number and its name.
    EXPECT_EQ(sockets[1].reason, "the worker was killed by signal 9 (Killed) before its result");
    EXPECT_EQ(sockets[2].result, socket_state::outcome::passed) << sockets[2].reason;
}

}  // namespace
}  // namespace vnt::cli::test
