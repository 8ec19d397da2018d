// What the host sees under each injected fault.
#include <gtest/gtest.h>

#include "sim/tests/sim_host.h"

namespace vnt::sim::test {
namespace {

// The rules name this command (rx set, object 8) id9f. Unfaulted, it gets a 64-byte pass reply.
bytes id_header() { return make_header({.rx = true, .object = 8}); }

TEST(InjectedFault, RepliesThatAreLostMisshapenOrRefused)
{
    // Each case is the rule, the reply length the host reads and whether the reply is a pass.
    // lost-reply gives nothing, reply-size cuts or pads to its size, and refuse and pass-tail keep
    // 64 bytes but do not pass.
    const std::tuple<const char*, std::size_t, bool> cases[] = {
        {"lost-reply on=id9f", 0, false},          {"reply-size on=id9f size=63", 63, false},
        {"reply-size on=id9f size=65", 65, false}, {"refuse on=id9f", 64, false},
        {"pass-tail on=id9f", 64, false},
    };
    for (const auto& [faults, size, pass] : cases) {
        sim_host host;
        host.open_chip();
        ASSERT_TRUE(host.sim.configure("faults", faults));
        const bytes r = host.read_after(id_header());
        EXPECT_EQ(r.size(), size) << faults;
        EXPECT_EQ(is_pass(r), pass) << faults;
        // With no count option a rule hits once, so the same command sent again is answered
        // normally.
        EXPECT_TRUE(is_pass(host.read_after(id_header()))) << faults << ": only the first command is hit";
    }
}

TEST(InjectedFault, RulesStackedOnOneReplyKeepItsShape)
{
    // Stacked rules act on one reply. The size rule cuts the refusal or pass-tail text to its
    // first bytes, e.g. 'F','a','i'. lost-reply overrides every other rule and leaves nothing.
    const std::tuple<const char*, bytes> cases[] = {
        {"reply-size on=id9f size=3; refuse on=id9f", {'F', 'a', 'i'}},
        {"reply-size on=id9f size=2; pass-tail on=id9f", {'P', 'a'}},
        {"lost-reply on=id9f; reply-size on=id9f size=65", {}},
        {"lost-reply on=id9f; refuse on=id9f", {}},
    };
    for (const auto& [faults, expected] : cases) {
        sim_host host;
        host.open_chip();
        ASSERT_TRUE(host.sim.configure("faults", faults));
        EXPECT_EQ(host.read_after(id_header()), expected) << faults;
        EXPECT_TRUE(is_pass(host.read_after(id_header()))) << faults;
    }
}

TEST(InjectedFault, LateBlankCheckReplyCutShortTakesOnlyWhatFitsOfItsTag)
{
    // A zero byte at 0x10 makes the chip not blank. The 1 MiB blank check (object 13) gets no
    // immediate reply because of late. The next read gets the late refusal, cut to 3 bytes.
    sim_host host("nor:size=1M,id=EF4014");
    const std::uint8_t zero[] = {0};
    host.sim.socket()->program(0x10, zero);
    host.open_chip();
    ASSERT_TRUE(host.sim.configure("faults", "reply-size on=blank size=3; late on=blank"));
    EXPECT_TRUE(host.command({.end = 1u << 20, .total = 1u << 20, .object = 13}).empty());
    EXPECT_EQ(host.read(65, 3000), (bytes{'F', 'a', 'i'}));
}

TEST(InjectedFault, BusyStatus)
{
    sim_host host;
    ASSERT_TRUE(host.sim.configure("faults", "busy count=2"));
    EXPECT_EQ(host.read_after(status_header())[0], 'B');
    EXPECT_EQ(host.read_after(status_header())[0], 'B');
    EXPECT_TRUE(is_pass(host.read_after(status_header())));
}

TEST(InjectedFault, ScheduledNoChipEmptiesTheSocketForTheCommandsItHitsOnly)
{
    sim_host host;
    // Byte 32 of chip command 9's reply is 0xFF normally and 0x08 while the socket is empty. The
    // empty socket applies only to the second and third pins commands.
    ASSERT_TRUE(host.sim.configure("faults", "no-chip on=pins nth=2 count=2"));
    host.open_chip();
    std::vector<int> maps;
    for (int i = 0; i < 4; ++i)
        maps.push_back(host.chip_command(9, true).at(32));
    EXPECT_EQ(maps, (std::vector<int>{0xFF, 0x08, 0x08, 0xFF}));
}

TEST(InjectedFault, BlockRefusedTwiceThenAccepted)
{
    sim_host host("nor:size=64K,id=EF4010");
    host.open_chip();
    // The same block is refused twice and accepted on the third try, which exercises the host's
    // retry path.
    ASSERT_TRUE(host.sim.configure("faults", "refuse on=write count=2"));
    const bytes block(32768, 0x42);
    EXPECT_FALSE(is_pass(host.write_block(0, block, 32768)));
    EXPECT_FALSE(is_pass(host.write_block(0, block, 32768)));
    EXPECT_TRUE(is_pass(host.write_block(0, block, 32768)));
}

TEST(InjectedFault, LateReplyArrivesAtTheNextRead)
{
    sim_host host;
    host.open_chip();
    ASSERT_TRUE(host.sim.configure("faults", "late on=erase"));
    // The 8 MiB erase (object 3) under late gets no reply, so the command's read times out. The
    // reply is then picked up by the next read, given a 150000 timeout.
    EXPECT_TRUE(host.command({.end = 8u << 20, .total = 8u << 20, .object = 3}).empty());
    EXPECT_EQ(host.last, usb_timeout);
    EXPECT_TRUE(is_pass(host.read(65, 150000)));
}

TEST(InjectedFault, LateBlankCheckOfDirtyChipIsNotAPass)
{
    sim_host host("nor:size=1M,id=EF4014");
    const std::uint8_t zero[] = {0};
    host.sim.socket()->program(0x10, zero);
    host.open_chip();
    ASSERT_TRUE(host.sim.configure("faults", "late on=blank"));
    EXPECT_TRUE(host.command({.end = 1u << 20, .total = 1u << 20, .object = 13}).empty());
    const bytes late = host.read(65, 3000);
    ASSERT_EQ(late.size(), 64u);
    EXPECT_FALSE(is_pass(late));
    // The late reply is a full 64-byte non-pass, with byte 37 set to 1 for the dirty chip.
    EXPECT_EQ(late[37], 1);
}

TEST(InjectedFault, ShortDataPhaseInBothDirections)
{
    sim_host host("nor:size=64K,id=EF4010");
    host.open_chip();
    ASSERT_TRUE(host.sim.configure("faults", "short-data on=write; short-data on=read"));
    bytes block(32768, 0x42);
    host.command({.size_code = 32, .end = 32768, .total = 32768, .checksum = sum(block), .object = 5});
    // Only 32767 of the 32768 bytes are taken. The programmer drops the command, so the following
    // read times out.
    EXPECT_EQ(host.write(block), 32767);
    host.read();
    EXPECT_EQ(host.last, usb_timeout);  // the programmer dropped the command

    block[0] = 0;
    // short-data on=write has hit once already, so this write goes through normally. The read back
    // (object 4) then asks for 32769 bytes and gets the shortened data phase of 32767.
    host.write_block(0, block, 32768);
    host.command({.rx = true, .size_code = 32, .end = 32768, .total = 32768, .object = 4});
    EXPECT_EQ(host.read(32769).size(), 32767u);
}

TEST(InjectedFault, EmptyDataPhaseUnderShortDataFaultMovesNothing)
{
    sim_host host("nor:size=64K,id=EF4010");
    host.open_chip();
    ASSERT_TRUE(host.sim.configure("faults", "short-data on=write"));
    host.command({.size_code = 32, .end = 32768, .total = 32768, .object = 5});
    EXPECT_EQ(host.write({}), 0);
    // Writing nothing under the fault still ends the data phase: the device no longer expects
    // data.
    EXPECT_FALSE(host.sim.device().expects_data());
}

TEST(InjectedFault, FlippedByteOnReadBack)
{
    sim_host host("nor:size=64K,id=EF4010");
    ASSERT_TRUE(host.sim.configure("faults", "flip addr=0x1234 mask=0x80"));
    host.open_chip();
    const bytes back = host.read_block(0, 65536);
    // An erased chip reads 0xFF. Mask 0x80 turns that into 0x7F at 0x1234 only, and the
    // neighbouring byte stays 0xFF.
    EXPECT_EQ(back[0x1234], 0x7F);
    EXPECT_EQ(back[0x1233], 0xFF);
}

TEST(InjectedFault, UnplugAtATransferAndReplugAfterBusScans)
{
    sim_host host;
    // Transfers count from configure. The status write and read are transfers 1 and 2, so the
    // third transfer finds no device. After that, two bus scans still miss the programmer and the
    // third finds it again.
    ASSERT_TRUE(host.sim.configure("faults", "unplug at=3 replug=2"));
    EXPECT_TRUE(is_pass(host.read_after(status_header())));  // transfers 1 and 2
    host.write(status_header());
    EXPECT_EQ(host.last, usb_no_device);
    EXPECT_FALSE(host.sim.open());
    EXPECT_FALSE(host.sim.scan_bus());
    EXPECT_FALSE(host.sim.scan_bus());
    EXPECT_TRUE(host.sim.scan_bus());
    host.read_after(status_header());
    EXPECT_EQ(host.last, usb_no_device);  // the old handle stays dead
    host.connection = *host.sim.open();
    EXPECT_TRUE(is_pass(host.read_after(status_header())));
}

// A rule set while the programmer runs (the window's Simulator menu) counts
// transfers and commands from that moment, not from the programmer's start.
TEST(InjectedFault, RulesSetWhileRunningCountFromTheMomentTheyAreSet)
{
    // Each case is the rule and the number of status polls answered after it is set. The four
    // polls before configure do not count. at=1 hits the very next transfer, at=3 lets one write
    // and read pass, and nth=2 lets the first status command through.
    const std::tuple<const char*, int> cases[] = {
        {"unplug at=1 replug=3", 0}, {"unplug at=3", 1}, {"unplug on=status nth=2", 1}};
    for (const auto& [faults, answered] : cases) {
        sim_host host;
        for (int i = 0; i < 4; ++i)
            ASSERT_TRUE(is_pass(host.read_after(status_header())));
        ASSERT_TRUE(host.sim.configure("faults", faults));
        for (int i = 0; i < answered; ++i)
            EXPECT_TRUE(is_pass(host.read_after(status_header()))) << faults;
        EXPECT_EQ(host.write(status_header()), usb_no_device) << faults;
        EXPECT_FALSE(host.sim.plugged()) << faults;
    }
}

TEST(InjectedFault, UnplugAtACommand)
{
    sim_host host;
    ASSERT_TRUE(host.sim.configure("faults", "unplug on=init"));
    // The init command (object 1) unplugs the programmer on its write. Setting plugged=1 brings it
    // back, after which open succeeds.
    EXPECT_EQ(host.write(make_header({.object = 1})), usb_no_device);
    EXPECT_FALSE(host.sim.plugged());
    ASSERT_TRUE(host.sim.configure("plugged", "1"));
    EXPECT_TRUE(host.sim.open());
}

}  // namespace
}  // namespace vnt::sim::test
