// Which replies an operation compares with "Pass ", and the cause a failed
// operation leaves for the front end.
#include <algorithm>

#include "engine/failure_cause.h"
#include "link/link_failure.h"
#include "sim_fixture.h"

namespace vnt::test {
namespace {

// A 64 KiB chip with a 768-byte security register. Its configuration registers start 00 02 00,
// which the register-read case checks.
constexpr std::uint32_t chip_size = 64 * 1024;
constexpr std::uint32_t secreg_size = 768;
const char* const sim_chip = "nor:size=64K,id=EF4010,regs=3,cfg=000200,secreg=768";

// ID checking is on with command 9Fh against the ID the simulated chip answers, with three
// configuration registers and the security register enabled. The buffer is cleared to 0xFF.
class ReplyHandling : public engine_test {
protected:
    void SetUp() override
    {
        engine_test::SetUp();
        sim().set("chip", sim_chip);
        use_chip(chip_spi_nor, chip_size);
        devi.set_chip_id(0xEF4010);
        wusb.set_check_id(1);
        wusb.set_id_cmd(0x9F);
        wusb.set_id_fail_action(1);
        wusb.set_has_config(3);
        wusb.set_secreg_on(1);
        wusb.set_secreg_size(secreg_size);
        std::fill_n(UserBuff.begin(), chip_size + secreg_size, std::uint8_t{0xFF});
    }
};

struct refusal_case {
    const char* name;
    const char* faults;
    std::uint32_t code;
    // result is the value run() must return; 0 means the refused reply was used anyway.
    std::uint32_t result;
};

// Makes gtest print a case by its name instead of its raw bytes.
void PrintTo(const refusal_case& c, std::ostream* os) { *os << c.name; }

// Register, ID and UID replies and the first reply of the two reads carry
// their results whatever their tag; the pin test and the chip commands that
// act need "Pass ".
const refusal_case refusal_cases[] = {
    {"id_9f_reply_taken", "refuse on=id9f count=all", cmd_erase, 0},
    {"id_90_reply_taken", "refuse on=id90 count=all", cmd_blank, 0},
    {"register_reply_taken", "refuse on=read-cfg count=all", cmd_read_config, 0},
    {"uid_reply_taken", "refuse on=uid count=all", cmd_read_uid, 0},
    {"read_reply_taken", "refuse on=read count=all", cmd_read, 0},
    {"security_register_reply_taken", "refuse on=secreg-read count=all", cmd_read_secreg, 0},
    {"pin_reply_needs_pass", "refuse on=pins count=all", cmd_read_pins, 2},
    {"open_needs_pass", "refuse on=init count=all", cmd_erase, 2},
    {"unreadable_id_still_stops", "refuse on=id9f count=all; chip-id value=FFFFFE", cmd_erase, 2},
};

class RefusedReplies : public ReplyHandling, public ::testing::WithParamInterface<refusal_case> {};

TEST_P(RefusedReplies, DoWhatTheCommandSetSays)
{
    const refusal_case& c = GetParam();
    // The blank check uses the 90h ID, so both the ID command and the expected ID change together.
    if (c.code == cmd_blank) {
        wusb.set_id_cmd(0x90);
        devi.set_chip_id(0xEF0F00);  // the 90h ID the simulated chip answers
    }
    wusb.set_check_pins(1);
    wusb.put_u8(988, 1);  // read the UID
    // Filling the buffer with 0x5A and putting 0xBB in the second config byte makes it visible
    // afterwards that the chip's data replaced them.
    std::fill_n(UserBuff.begin(), chip_size + secreg_size, std::uint8_t{0x5A});
    wusb.cfg_bytes()[1] = 0xBB;
    sim().set("faults", c.faults);
    EXPECT_EQ(run(c.code), c.result);
    sim().set("faults", "");
    // Only the cases whose refused reply was taken have read data to check.
    if (c.result != 0)
        return;
    // What was read is the chip's, not the refusal's.
    switch (c.code) {
    case cmd_read_config: EXPECT_EQ(wusb.cfg_bytes()[1], 0x02); break;
    case cmd_read_uid: EXPECT_FALSE(std::ranges::all_of(wusb.field(1032, 16), [](auto b) { return b == 0; })); break;
    case cmd_read:
        // The chip is erased, so a read that used its data replaces every 0x5A with 0xFF.
        EXPECT_TRUE(std::all_of(UserBuff.begin(), UserBuff.begin() + chip_size, [](auto b) { return b == 0xFF; }));
        break;
    case cmd_read_secreg:
        EXPECT_TRUE(std::all_of(UserBuff.begin() + chip_size, UserBuff.begin() + chip_size + secreg_size,
                                [](auto b) { return b == 0xFF; }));
        break;
    default: break;
    }
}

INSTANTIATE_TEST_SUITE_P(Commands, RefusedReplies, ::testing::ValuesIn(refusal_cases),
                         [](const auto& p) { return std::string(p.param.name); });

struct cause_case {
    const char* name;
    const char* faults;
    std::uint32_t code;
    link_failure cause;
};

void PrintTo(const cause_case& c, std::ostream* os) { *os << c.name; }

const cause_case cause_cases[] = {
    {"lost_read_reply", "lost-reply on=read", cmd_read, link_failure::no_reply},
    {"reply_cut_short", "reply-size on=read size=63", cmd_verify, link_failure::wrong_length},
    {"refused_block", "refuse on=write count=2", cmd_program, link_failure::refused},
    {"unplugged", "unplug on=read", cmd_read, link_failure::unplugged},
    // The missing first reply of an erase is expected; how the late one ends counts.
    {"late_erase_refused", "late on=erase; refuse on=erase", cmd_erase, link_failure::refused},
    {"late_erase_lost", "lost-reply on=erase", cmd_erase, link_failure::no_reply},
    {"verify_difference", "flip addr=0x100", cmd_verify, link_failure::none},
    {"wrong_chip", "chip-id value=C84017", cmd_erase, link_failure::none},
};

class FailureCause : public ReplyHandling, public ::testing::WithParamInterface<cause_case> {};

TEST_P(FailureCause, IsWhatTheLinkSaw)
{
    const cause_case& c = GetParam();
    // Reading the status under these faults leaves a link failure behind before the operation
    // runs.
    sim().set("faults", "lost-reply on=status count=all");  // an earlier failure is no cause of this one
    {
        // The guard is scoped so the link lock is released before run() takes it again.
        link_guard guard = lock_link();
        cusb.ReadStatus();
    }
    sim().set("faults", c.faults);
    // Every case fails. A verify difference or a wrong chip is a failure of the chip, not the
    // link, so its cause is none and no cause line is given.
    EXPECT_NE(run(c.code), 0u);
    sim().set("faults", "");
    EXPECT_EQ(last_link_failure(), c.cause);
    EXPECT_EQ(failure_cause_line().has_value(), c.cause != link_failure::none);
}

INSTANTIATE_TEST_SUITE_P(Operations, FailureCause, ::testing::ValuesIn(cause_cases),
                         [](const auto& p) { return std::string(p.param.name); });

// The operator ignores the refused pin test, so the job goes on and fails only at the flipped byte
// in verify. That leaves no link cause.
TEST_F(ReplyHandling, PinTroubleTheOperatorIgnoredIsNoCause)
{
    wusb.set_check_pins(1);
    desk.pin_answers = {pins_answer::ignore};
    sim().set("faults", "refuse on=pins; flip addr=0x100");
    EXPECT_NE(run(cmd_auto), 0u);
    sim().set("faults", "");
    const auto log = messages();
    EXPECT_NE(std::find(log.begin(), log.end(), "Read pins = Fail！SKIP"), log.end());
    EXPECT_EQ(log.back(), "Verify Fail!");
    EXPECT_EQ(last_link_failure(), link_failure::none);
}

TEST_F(ReplyHandling, CauseLineInTheOperatorsLanguage)
{
    const std::pair<std::uint8_t, std::string> cases[] = {
        {0, "Cause: the programmer did not answer"},
        {1, "原因：编程器无应答"},
    };
    // Language 0 gives the English cause line and 1 the Chinese one, both for the same lost read
    // reply.
    for (const auto& [language, line] : cases) {
        set_job_language(language);
        sim().set("faults", "lost-reply on=read");
        EXPECT_NE(run(cmd_read), 0u);
        EXPECT_EQ(failure_cause_line(), line);
        sim().set("faults", "");
    }
}

}  // namespace
}  // namespace vnt::test
