// The write-protect check before erase, program and the automatic sequence,
// against a simulated W25Q64JV whose status registers protect blocks.
#include <algorithm>
#include <cstring>

#include "sim_fixture.h"

namespace vnt::test {
namespace {

// 8 MiB, the size of the simulated part.
constexpr std::uint32_t chip_size = 8u << 20;
constexpr std::uint32_t top_block = 0x7E0000;  // BP0 protects 7E0000-7FFFFF

// Runs against a chip whose config layout file describes its status registers, so the engine can
// read them before an erase or program.
class WriteProtect : public engine_test {
protected:
    void SetUp() override
    {
        engine_test::SetUp();
        // The chip starts with config 00 02 60; tests set its registers with the regs option.
        use_layout("W25Q_JV3", "nor:size=8M,id=EF4017,regs=3,cfg=000260,layout=W25Q_JV3");
        std::fill_n(UserBuff.begin(), chip_size, std::uint8_t{0xFF});
        // Data in the protected top block makes a full program need that block.
        std::fill_n(UserBuff.begin() + top_block, 32768, std::uint8_t{0x5A});
        // Blank check and write-config are off, so the sequence goes straight from its check to
        // erase, program and verify.
        wusb.auto_steps()[step_blank] = 0;
        wusb.auto_steps()[step_write_config] = 0;
    }

    // Zero-fills the config file field before copying the name, so the name is terminated.
    void use_layout(const char* layout, const char* chip)
    {
        sim().set("chip", chip);
        const std::string file = std::string(layout) + ".cfg";
        std::ranges::fill(devi.config_file(), 0);
        std::memcpy(devi.config_file().data(), file.data(), file.size());
        wusb.set_has_config(3);
        // These three bytes match 04 02 60 as set in the tests, so the operator's values keep BP0
        // set.
        wusb.cfg_bytes()[0] = 0x04;  // the operator's values: protected as found
        wusb.cfg_bytes()[1] = 0x02;
        wusb.cfg_bytes()[2] = 0x60;
    }

    // Repeats of one command in a row are folded into one, so a multi-block write shows once.
    std::vector<std::uint8_t> chip_commands()
    {
        std::vector<std::uint8_t> out;
        for (auto cmd : object_commands(traced_headers()))
            if (out.empty() || out.back() != cmd)
                out.push_back(cmd);
        return out;
    }

    // A text posted over several entries, as the log shows it.
    bool has_message(std::string_view text) const
    {
        // Each entry gets a trailing space and the search text one too, so a text split over
        // entries at spaces matches, and the match must end at a word or entry boundary.
        std::string log;
        for (const auto& line : messages())
            log += line + " ";
        return log.find(std::string(text) + " ") != std::string::npos;
    }
};

// With BP0 set, the run stops after reading the config and no erase, write or read of the array is
// sent.
TEST_F(WriteProtect, ProtectedChipStopsTheRunBeforeAnyErase)
{
    sim().set("regs", "04 02 60");
    start_trace();
    EXPECT_NE(run(cmd_auto), 0u);
    EXPECT_EQ(chip_commands(), (std::vector<std::uint8_t>{obj_init, obj_read_cfg, obj_uninit}));
    EXPECT_TRUE(has_message("The chip is write-protected: BP0=1 (upper 1/64 protected: 7E0000-7FFFFF)"));
    EXPECT_TRUE(has_message(std::string(txt::how_to_unprotect.en)));
    EXPECT_EQ(messages().back(), "Program Fail!");
    ASSERT_EQ(desk.unprotect_questions.size(), 1u);
    EXPECT_EQ(desk.unprotect_questions[0].protect_bits, "BP0=1");

    // The single operations too; a program that stays clear of the protected blocks goes on.
    EXPECT_NE(run(cmd_erase), 0u);
    EXPECT_EQ(messages().back(), "Erase Fail!");
    // A programming length ending at the protected block keeps the program clear of it, so it goes
    // on.
    wusb.set_prog_len(top_block);
    EXPECT_EQ(run(cmd_program), 0u);
}

// The answer clears the bits, reads them back, and the write-config step then writes the
// operator's 04 back at the end.
TEST_F(WriteProtect, UnprotectClearsForThisRunAndKeepsTheOperatorsValues)
{
    sim().set("regs", "04 02 60");
    desk.unprotect_answer = true;
    wusb.auto_steps()[step_write_config] = 1;
    start_trace();
    EXPECT_EQ(run(cmd_auto), 0u);
    EXPECT_EQ(chip_commands(),
              (std::vector<std::uint8_t>{obj_init, obj_read_cfg, obj_write_cfg, obj_read_cfg, obj_erase, obj_write,
                                         obj_read, obj_write_cfg, obj_read_cfg, obj_uninit}));
    EXPECT_TRUE(has_message("Write protection removed for this run, registers now 00,02,60"));
    EXPECT_EQ(messages().back(), "Write Config OK!");
    EXPECT_EQ(wusb.cfg_bytes()[0], 0x04) << "the job block keeps the operator's value";
}

TEST_F(WriteProtect, LockedRegistersStopWithTheirReason)
{
    struct lock_case {
        const char* layout;
        const char* regs;
        const char* wp;
        std::string reason;
        bool written;  // the cleared values were tried
    };
    // The first two locks stop before any write; the /WP case writes the cleared values once and
    // then reports that protection stayed.
    const lock_case cases[] = {
        {"W25Q_JV3", "1C 03 60", "high",
         "The status registers are locked until the chip loses power: SRL=1; the protection cannot be removed.", false},
        {"W25Q_FV3", "9C 01 00", "high",
         "The status registers are locked for good (one-time): SRP0=1, SRP1=1; the protection cannot be removed.",
         false},
        {"W25Q_JV3", "9C 02 60", "low",
         "The chip kept its protection: the status registers are locked while /WP is low: SRP0=1; hold /WP high "
         "and try again.",
         true},
    };
    desk.unprotect_answer = true;
    for (const auto& c : cases) {
        // Each case reloads its layout, so the config file name and bytes match that case's chip.
        use_layout(c.layout, (std::string("nor:size=8M,id=EF4017,regs=3,layout=") + c.layout).c_str());
        sim().set("regs", c.regs);
        sim().set("wp", c.wp);
        start_trace();
        EXPECT_NE(run(cmd_auto), 0u) << c.regs;
        const auto commands = chip_commands();
        EXPECT_EQ(std::ranges::count(commands, obj_write_cfg), c.written ? 1 : 0) << c.regs;
        // No case may reach an erase.
        EXPECT_EQ(std::ranges::count(commands, obj_erase), 0) << c.regs;
        EXPECT_TRUE(has_message(c.reason)) << c.reason;
    }
}

TEST_F(WriteProtect, ReadConfigSaysWhatTheBitsProtect)
{
    // With this value the read config reports the lower 1/64 range.
    sim().set("regs", "24 02 60");
    EXPECT_EQ(run(cmd_read_config), 0u);
    EXPECT_TRUE(has_message("lower 1/64 protected: 000000-01FFFF"));
    EXPECT_EQ(messages().back(), "Read Config OK!");
}

// Only a chip with a register layout gets the one extra config read, and with protect bits clear
// no question is asked.
TEST_F(WriteProtect, OneShortExchangeOnlyForChipsWithProtectBits)
{
    sim().set("regs", "00 02 60");
    start_trace();
    EXPECT_EQ(run(cmd_auto), 0u);
    EXPECT_EQ(chip_commands(),
              (std::vector<std::uint8_t>{obj_init, obj_read_cfg, obj_erase, obj_write, obj_read, obj_uninit}));

    std::ranges::fill(devi.config_file(), 0);  // a chip without a register layout
    start_trace();
    EXPECT_EQ(run(cmd_auto), 0u);
    EXPECT_EQ(chip_commands(), (std::vector<std::uint8_t>{obj_init, obj_erase, obj_write, obj_read, obj_uninit}));
    EXPECT_TRUE(desk.unprotect_questions.empty());
}

}  // namespace
}  // namespace vnt::test
