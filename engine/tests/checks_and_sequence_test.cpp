// ID and pin checks with each operator answer, and the automatic sequence
// for each interface type.
#include <algorithm>

#include "core/app_dir.h"
#include "core/database.h"
#include "sim_fixture.h"

namespace vnt::test {
namespace {

// The ID the simulated chip answers when a test sets no chip; a mismatch comes from giving the
// database another ID, such as 0xC84017.
constexpr std::uint32_t sim_chip_id = 0xEF4017;  // the default simulated chip

class IdChecks : public engine_test {
protected:
    // Each ID test runs with the ID check on, ID command 0x9F and an image of 0xFF over the whole
    // chip.
    void SetUp() override
    {
        engine_test::SetUp();
        wusb.set_check_id(1);
        wusb.set_id_cmd(0x9F);
        std::fill_n(UserBuff.begin(), wusb.chip_size(), std::uint8_t{0xFF});
    }
};

// The database ID equals the simulated one, so erase runs with only its start and OK lines and the
// operator is never asked.
TEST_F(IdChecks, MatchingIdContinuesWithoutMessage)
{
    devi.set_chip_id(sim_chip_id);
    EXPECT_EQ(run(cmd_erase), 0u);
    EXPECT_EQ(messages(), (std::vector<std::string>{"Erase Start..", "Erase OK!"}));
    EXPECT_TRUE(desk.id_questions.empty());
}

TEST_F(IdChecks, MismatchFollowsTheConfiguredAction)
{
    struct action_case {
        std::uint8_t action;
        std::uint32_t result;
        std::string message;
    };
    // Action 1 stops the command with result 2; action 2 reports the mismatch as skipped and
    // finishes with 0. Neither asks the operator.
    const action_case cases[] = {
        {1, 2, "Read ID = Fail！"},
        {2, 0, "Read ID Fail！ SKIP"},
    };
    devi.set_chip_id(0xC84017);
    for (const auto& c : cases) {
        wusb.set_id_fail_action(c.action);
        EXPECT_EQ(run(cmd_blank), c.result);
        EXPECT_EQ(messages()[1], c.message);
        // Kind 1 marks the mismatch line as a failure line in both cases, the skipped one as well.
        EXPECT_EQ(msglist.entry(1).kind, 1);
    }
    EXPECT_TRUE(desk.id_questions.empty());
}

TEST_F(IdChecks, UnreadableIdStopsWhateverTheAction)
{
    // The fault makes the chip answer an unusable ID; that stops with result 2 even under action
    // 2, which only skips a mismatch.
    sim().set("faults", "chip-id value=FFFFFE");
    wusb.set_id_fail_action(2);
    EXPECT_EQ(run(cmd_program), 2u);
    EXPECT_EQ(messages().back(), "Read ID = Fail！");
}

TEST_F(IdChecks, OperatorAnswersTheMismatch)
{
    devi.set_chip_id(0xC84017);
    // Here the mismatch goes to the operator: end stops with 2, skip finishes with 0, and each of
    // the two runs asks once.
    desk.id_answer_value = id_answer::end;
    EXPECT_EQ(run(cmd_erase), 2u);
    EXPECT_EQ(messages().back(), "Read ID = Fail！");
    desk.id_answer_value = id_answer::skip;
    EXPECT_EQ(run(cmd_erase), 0u);
    ASSERT_EQ(desk.id_questions.size(), 2u);
    EXPECT_EQ(desk.id_questions[0].read_id, sim_chip_id);
    EXPECT_EQ(desk.id_questions[0].database_id, 0xC84017u);
    // save_enabled is false here, where no device file is loaded; SavedId loads one and sees it
    // true.
    EXPECT_FALSE(desk.id_questions[0].save_enabled);
}

TEST_F(IdChecks, NoIdCommandWhenTheCheckIsOff)
{
    wusb.set_check_id(0);
    devi.set_chip_id(0x123456);
    // The trace counts both ID object commands, the 0x9F one and the 0x90 one, to show neither is
    // sent.
    start_trace();
    EXPECT_EQ(run(cmd_erase), 0u);
    const auto commands = object_commands(traced_headers());
    EXPECT_EQ(std::count(commands.begin(), commands.end(), obj_read_id_9f), 0);
    EXPECT_EQ(std::count(commands.begin(), commands.end(), obj_read_id_90), 0);
}

// A one-chip database in a temporary application directory.
class SavedId : public IdChecks {
protected:
    void SetUp() override
    {
        IdChecks::SetUp();
        // The process ID in the directory name keeps concurrent test processes from sharing it.
        dir_ = std::filesystem::temp_directory_path() / ("vnt_engine_db_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_ / "device");
        // The file ends right after the single device record at db_device_table_offset; the
        // header's selection offsets point at the one manufacturer and the one device.
        std::vector<std::uint8_t> file(db_device_table_offset + device_def::record_size);
        fhead_def head;
        head.set_manuf_table(db_manuf_table_offset);
        head.set_device_table(db_device_table_offset);
        head.set_manuf_count(1);
        head.set_device_count(1);
        head.set_sel_manuf_offset(db_manuf_table_offset);
        head.set_sel_device_offset(db_device_table_offset);
        std::copy(head.bytes().begin(), head.bytes().end(), file.begin());
        manuf_def m;
        m.set_first_device(db_device_table_offset);
        m.set_device_count(1);
        std::copy(m.bytes().begin(), m.bytes().end(), file.begin() + db_manuf_table_offset);
        // The record sets a name, a type and an 8 MiB size but no ID, so the simulated chip's ID
        // mismatches it and the operator is asked.
        device_def d;
        const std::string name = "W25Q64 [SOP8]";
        std::copy(name.begin(), name.end(), d.name().begin());
        d.set_chip_type(chip_spi_nor);
        d.set_chip_size(8u << 20);
        std::copy(d.bytes().begin(), d.bytes().end(), file.begin() + db_device_table_offset);
        std::ofstream(dir_ / "device" / "vanto32.dev", std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
        // The device file is loaded from the directory just set; a zero return fails the setup.
        ASSERT_TRUE(set_app_dir(dir_));
        ASSERT_NE(LoadDeviceFile(), 0u);
    }
    void TearDown() override
    {
        IdChecks::TearDown();
        std::filesystem::remove_all(dir_);
    }

    std::filesystem::path dir_;
};

TEST_F(SavedId, SaveStoresTheReadIdEverywhere)
{
    // Save writes the read ID into the loaded record, into the job block's two ID halves and into
    // the file: after devi.clear() a fresh LoadDeviceFile still sees it.
    desk.id_answer_value = id_answer::save;
    EXPECT_EQ(run(cmd_erase), 0u);
    ASSERT_EQ(desk.id_questions.size(), 1u);
    EXPECT_TRUE(desk.id_questions[0].save_enabled);
    EXPECT_EQ(devi.chip_id(), sim_chip_id);
    // 0xEF4017 splits into the high half 0x00EF and the low half 0x4017.
    EXPECT_EQ(wusb.id_high(), 0x00EF);
    EXPECT_EQ(wusb.id_low(), 0x4017);

    devi.clear();
    ASSERT_NE(LoadDeviceFile(), 0u);
    EXPECT_EQ(devi.chip_id(), sim_chip_id);
}

class PinChecks : public engine_test {
protected:
    void SetUp() override
    {
        engine_test::SetUp();
        wusb.set_check_pins(1);
        // Every automatic step is switched off, so cmd_auto's result comes from the pin check
        // these tests provoke.
        for (auto& s : wusb.auto_steps())
            s = 0;
    }
};

TEST_F(PinChecks, AnswersDecideTheSequence)
{
    struct pins_case {
        pins_answer answer;
        std::uint32_t result;
        std::string last_message;
    };
    const pins_case cases[] = {
        {pins_answer::cancel, 1, "Read pins = Fail！"},
        {pins_answer::ignore, 0, "Read pins = Fail！SKIP"},
    };
    // Cancel ends the automatic run with result 1; ignore marks the failure as skipped and
    // finishes with 0.
    sim().set("faults", "open-pin pin=3");
    for (const auto& c : cases) {
        desk.pin_answers = {c.answer};
        EXPECT_EQ(run(cmd_auto), c.result);
        EXPECT_EQ(messages().back(), c.last_message);
    }
    ASSERT_FALSE(desk.pin_questions.empty());
    // An open pin 3 clears bit 2 of the map, giving 0xFB; each pin that makes contact reads as a 1
    // bit.
    EXPECT_EQ(desk.pin_questions[0].pin_map, 0xFB);
}

TEST_F(PinChecks, RetestRunsThePinTestAgain)
{
    sim().set("faults", "open-pin pin=1");
    desk.pin_answers = {pins_answer::retest};
    // The desk clears the fault while the question is shown, so the retest finds every pin and no
    // second question follows.
    desk.on_pins = [] { sim_control::get().set("faults", ""); };
    EXPECT_EQ(run(cmd_auto), 0u);
    EXPECT_EQ(desk.pin_questions.size(), 1u);
}

TEST_F(PinChecks, ReadPinsCommandReportsTheMap)
{
    sim().set("faults", "open-pin pin=5");
    EXPECT_EQ(run(cmd_read_pins), 0u);
    EXPECT_EQ(messages(), std::vector<std::string>{"Read Pins"});
    // An open pin 5 clears bit 4, so the command stores 0xEF and lists only its title line.
    EXPECT_EQ(last_pin_map, 0xEF);
}

// An EEPROM has no ID: the pin test before each of its commands is what
// tells an empty socket, and what makes the operator answer for open pins.
TEST_F(PinChecks, EepromCommandsStopOnAnEmptySocketOrOpenPins)
{
    // Open pins 1 to 3 pass the I2C EEPROM without a question. An empty socket fails with its own
    // line and asks nothing. Other open pins or lost pin replies ask the operator and fail with 1.
    const struct {
        const char* chip;
        std::uint8_t type;
        const char* faults;
        std::uint32_t result;
        bool asked;
        const char* last_message;  // of a failure
    } cases[] = {
        {"i2c:size=32K", chip_i2c_eeprom, "", 0, false, ""},
        {"i2c:size=32K", chip_i2c_eeprom, "open-pin pin=1; open-pin pin=2; open-pin pin=3", 0, false, ""},
        {"i2c:size=32K", chip_i2c_eeprom, "no-chip", 1, false, "no chip in the socket"},
        {"i2c:size=32K", chip_i2c_eeprom, "open-pin pin=5", 1, true, "Read pins = Fail！"},
        {"i2c:size=32K", chip_i2c_eeprom, "lost-reply on=pins count=all", 1, true, "Read pins = Fail！"},
        {"microwire:size=2K", chip_microwire_eeprom, "", 0, false, ""},
        {"microwire:size=2K", chip_microwire_eeprom, "no-chip", 1, false, "no chip in the socket"},
        {"microwire:size=2K", chip_microwire_eeprom, "open-pin pin=1", 1, true, "Read pins = Fail！"},
    };
    for (const auto& c : cases) {
        sim().set("chip", c.chip);
        sim().set("faults", c.faults);
        use_chip(c.type, c.type == chip_i2c_eeprom ? 32768 : 2048);
        wusb.auto_steps()[step_write_config] = 0;  // EEPROMs have no registers
        std::fill_n(UserBuff.begin(), wusb.chip_size(), std::uint8_t{0xFF});
        // Each of the six commands runs its own pin test, and the question list is cleared before
        // every run so each run's count stands alone.
        for (const std::uint32_t code : {cmd_erase, cmd_blank, cmd_program, cmd_verify, cmd_read, cmd_auto}) {
            desk.pin_questions.clear();
            EXPECT_EQ(run(code), c.result) << c.chip << " " << c.faults << " code " << code;
            EXPECT_EQ(desk.pin_questions.size(), c.asked ? 1u : 0u) << c.chip << " " << c.faults << " code " << code;
            if (c.result != 0) {
                EXPECT_EQ(messages().back(), c.last_message) << c.chip << " " << c.faults << " code " << code;
            }
        }
    }
}

TEST_F(PinChecks, NoPinTestWhenTheJobChecksNoPins)
{
    // When the job asks for no pin test, even an empty socket passes a blank check and no pin
    // command is sent.
    sim().set("chip", "i2c:size=32K");
    sim().set("faults", "no-chip");
    use_chip(chip_i2c_eeprom, 32768);
    wusb.set_check_pins(0);
    start_trace();
    EXPECT_EQ(run(cmd_blank), 0u);
    const auto commands = object_commands(traced_headers());
    EXPECT_EQ(std::count(commands.begin(), commands.end(), obj_read_pin), 0);
}

// One automatic run per interface type; expected holds its object commands in order, with repeats
// collapsed.
struct sequence_case {
    const char* chip;
    std::uint8_t type;
    std::uint32_t size;
    std::vector<std::uint8_t> expected;  // chip commands in order
};

class AutoSequence : public engine_test, public ::testing::WithParamInterface<sequence_case> {};

TEST_P(AutoSequence, RunsTheStepsOfTheInterfaceType)
{
    const auto& c = GetParam();
    sim().set("chip", c.chip);
    use_chip(c.type, c.size);
    wusb.set_check_pins(1);
    wusb.set_check_id(1);
    wusb.set_id_fail_action(2);
    wusb.set_id_cmd(0x9F);
    // EEPROMs have no registers to write.
    wusb.auto_steps()[step_write_config] = c.type == chip_spi_nor ? 1 : 0;
    std::fill_n(UserBuff.begin(), c.size, std::uint8_t{0xFF});
    UserBuff[0] = 0x42;
    start_trace();
    EXPECT_EQ(run(cmd_auto), 0u);
    std::vector<std::uint8_t> commands;
    // A step over several blocks sends its command once per block; collapsing consecutive repeats
    // leaves one entry per step.
    for (auto cmd : object_commands(traced_headers()))
        if (commands.empty() || commands.back() != cmd)  // one entry per run of blocks
            commands.push_back(cmd);
    EXPECT_EQ(commands, c.expected);
    EXPECT_EQ(usb_progress_value, 100u);
    const auto m = messages();
    EXPECT_EQ(m.front(), "Auto Program Start..");
}

using SequenceSteps = engine_test;

// The NOR run reads the ID and writes its registers, the I2C EEPROM skips erase, and the Microwire
// EEPROM erases but reads no ID. Every run starts with the pin test and init and ends with uninit.
INSTANTIATE_TEST_SUITE_P(
    Interfaces, AutoSequence,
    ::testing::Values(sequence_case{"nor:size=64K,id=EF4010,regs=1",
                                    chip_spi_nor,
                                    65536,
                                    {obj_read_pin, obj_init, obj_read_id_9f, obj_erase, obj_blank, obj_write, obj_read,
                                     obj_write_cfg, obj_uninit}},
                      sequence_case{"i2c:size=32K",
                                    chip_i2c_eeprom,
                                    32768,
                                    {obj_read_pin, obj_init, obj_blank, obj_write, obj_read, obj_uninit}},
                      sequence_case{"microwire:size=2K",
                                    chip_microwire_eeprom,
                                    2048,
                                    {obj_read_pin, obj_init, obj_erase, obj_blank, obj_write, obj_read, obj_uninit}}),
    [](const ::testing::TestParamInfo<sequence_case>& param_info) -> std::string {
        // Each instance is named by its interface type; any type other than the first two is named
        // MicrowireEeprom.
        switch (param_info.param.type) {
        case chip_spi_nor: return "SpiNor";
        case chip_i2c_eeprom: return "I2cEeprom";
        default: return "MicrowireEeprom";
        }
    });

TEST_F(SequenceSteps, RegisterCheckFailureFailsTheRun)
{
    wusb.set_has_config(1);
    // One register byte, 0x1C, is written; with the read-back reply lost the check fails and the
    // run returns 4.
    wusb.cfg_bytes()[0] = 0x1C;
    for (auto& s : wusb.auto_steps())
        s = 0;
    wusb.auto_steps()[step_write_config] = 1;
    sim().set("faults", "lost-reply on=read-cfg");
    EXPECT_EQ(run(cmd_auto), 4u);
    EXPECT_EQ(messages().back(), "Config Verify Fail!");
}

TEST_F(SequenceSteps, VerifyFailureEndsTheRunWithItsResult)
{
    std::fill_n(UserBuff.begin(), wusb.chip_size(), std::uint8_t{0xFF});
    UserBuff[100] = 0;
    // The image holds 0 at address 100 and the chip returns that byte with bit 0 flipped, so
    // verify fails and returns 101, the failing address plus one.
    sim().set("faults", "flip addr=100 mask=1");
    EXPECT_EQ(run(cmd_auto), 101u);
    EXPECT_EQ(messages().back(), "Verify Fail!");
}

}  // namespace
}  // namespace vnt::test
