// Every chip operation against every fault the simulated programmer can
// inject. A run either succeeds and its effect is really there (checked
// afterwards over a clean link), or it returns non-zero and the operator's
// log ends on a failure line. Two tables: one fault per cell aimed at the
// operation's main command, with the few cells where success is right listed
// with their reason; and each event fault at every command of the operation
// in turn, where only that rule is checked.
#include <algorithm>
#include <map>
#include <numeric>
#include <random>
#include <ranges>

#include "link/area_transfer.h"
#include "sim_fixture.h"

namespace vnt::test {
namespace {

constexpr std::uint32_t chip_size = 128 * 1024;
constexpr std::uint32_t secreg_size = 768;
constexpr std::uint32_t chip_id = 0xEF4017;
constexpr std::array<std::uint8_t, 3> chip_registers{0x00, 0x02, 0x00};
// Differs from chip_registers in its first byte. A WriteConfig that wrote nothing therefore still
// reads back the chip's own values and fails the check in effect_holds.
constexpr std::array<std::uint8_t, 3> registers_to_write{0x1C, 0x02, 0x00};
// The string must agree with the constants above: size=128K with chip_size, id=EF4017 with
// chip_id, cfg=000200 with chip_registers and secreg=768 with secreg_size. The effect checks
// compare against the constants, while the simulator answers from this string.
const char* const sim_chip = "nor:size=128K,id=EF4017,regs=3,cfg=000200,secreg=768";

// One row per instance of the suite. name prints the instance and keys rightful_successes, code is
// what the engine is told to run, and main_command is the value of the "on=" selector in the fault
// rules.
struct operation {
    const char* name;
    std::uint32_t code;
    // The command a targeted fault hits, and which of them (mid-operation
    // for the block transfers).
    const char* main_command;
    int nth;
};

// gtest calls this to print the parameter, so a failing instance is reported by its operation name
// rather than as raw bytes.
void PrintTo(const operation& op, std::ostream* os) { *os << op.name; }

const std::vector<operation> operations = {
    {"Erase", cmd_erase, "erase", 1},
    {"BlankCheck", cmd_blank, "blank", 1},
    {"Program", cmd_program, "write", 2},
    {"Verify", cmd_verify, "read", 2},
    {"Read", cmd_read, "read", 2},
    {"WriteConfig", cmd_write_config, "write-cfg", 1},
    {"ReadConfig", cmd_read_config, "read-cfg", 1},
    {"WriteSecurityRegisters", cmd_write_secreg, "secreg-write", 1},
    {"ReadSecurityRegisters", cmd_read_secreg, "secreg-read", 1},
    {"AutomaticSequence", cmd_auto, "write", 2},
    {"OfflineDownload", cmd_offline_download, "user-write", 2},
};

// Faults that hit one command, as rule text without the command selector.
const std::vector<std::pair<std::string, std::string>> event_faults = {
    {"lost-reply", "lost-reply"},
    {"short-reply", "reply-size size=63"},
    {"long-reply", "reply-size size=65"},
    {"refuse", "refuse"},
    {"refuse-twice", "refuse count=2"},
    {"pass-tail", "pass-tail"},
    {"short-data", "short-data"},
    {"late", "late reads=1"},
    {"busy", "busy"},
    {"unplug", "unplug"},
};

// A read-back byte that comes back flipped.
constexpr std::uint32_t flip_address = 0x9234;
// flip_address lies below 0x10000, in the random part of the image rather than the 0xFF block. The
// rule text carries both values in decimal, as "flip addr=37428 mask=128".
constexpr std::uint8_t flip_mask = 0x80;

// Faults that hold for the whole run.
const std::vector<std::pair<std::string, std::string>> condition_faults = {
    {"flip", "flip addr=" + std::to_string(flip_address) + " mask=" + std::to_string(flip_mask)},
    {"wrong-id", "chip-id value=C84017"},
    {"open-pin", "open-pin pin=2"},
    {"no-chip", "no-chip"},
};

// The cells of the targeted table where the operation rightly succeeds.
const std::map<std::pair<std::string, std::string>, const char*> rightful_successes = {
    {{"Erase", "late"}, "an erase answers late by design; the late-reply wait takes the answer"},
    {{"Erase", "short-data"}, "an erase moves no data phase"},
    {{"WriteConfig", "short-data"}, "register writes move no data phase"},
    {{"ReadConfig", "short-data"}, "register reads move no data phase"},
    {{"Program", "refuse"}, "a refused block is sent once more and then taken"},
    {{"Program", "pass-tail"}, "a block whose result is not a clean pass is sent once more"},
    {{"AutomaticSequence", "refuse"}, "its program step sends a refused block once more"},
    {{"AutomaticSequence", "pass-tail"}, "its program step sends the block once more"},
    // Reads take their data whatever the tag of the reply before it says; the
    // programmer sent the data, and the check after the run reads it again.
    {{"Verify", "refuse"}, "a read reply's tag is not compared; the data that follows is the chip's"},
    {{"Verify", "refuse-twice"}, "a read reply's tag is not compared; the data that follows is the chip's"},
    {{"Verify", "pass-tail"}, "a read reply's tag is not compared; the data that follows is the chip's"},
    {{"Read", "refuse"}, "a read reply's tag is not compared; the data that follows is the chip's"},
    {{"Read", "refuse-twice"}, "a read reply's tag is not compared; the data that follows is the chip's"},
    {{"Read", "pass-tail"}, "a read reply's tag is not compared; the data that follows is the chip's"},
    {{"ReadSecurityRegisters", "refuse"}, "the reply's tag is not compared; the registers follow it"},
    {{"ReadSecurityRegisters", "refuse-twice"}, "the reply's tag is not compared; the registers follow it"},
    {{"ReadSecurityRegisters", "pass-tail"}, "the reply's tag is not compared; the registers follow it"},
    {{"ReadConfig", "refuse"}, "a register reply carries the values whatever its tag"},
    {{"ReadConfig", "refuse-twice"}, "a register reply carries the values whatever its tag"},
    {{"ReadConfig", "pass-tail"}, "a register reply carries the values whatever its tag"},
    {{"Erase", "flip"}, "a flipped read-back byte does not touch an erase"},
    {{"Program", "flip"}, "programming reads nothing back"},
    {{"Read", "flip"}, "a byte that reads back flipped is what the chip answers"},
    {{"WriteConfig", "flip"}, "the flip is in the memory array, not the registers"},
    {{"ReadConfig", "flip"}, "the flip is in the memory array, not the registers"},
    {{"WriteSecurityRegisters", "flip"}, "the flip is in the memory array, not the security registers"},
    {{"ReadSecurityRegisters", "flip"}, "the flip is in the memory array, not the security registers"},
    {{"OfflineDownload", "flip"}, "the offline download never touches the chip"},
    {{"OfflineDownload", "wrong-id"}, "the offline download never touches the chip"},
    {{"OfflineDownload", "open-pin"}, "the offline download never touches the chip"},
    {{"OfflineDownload", "no-chip"}, "the offline download never touches the chip"},
};

// Each test runs against one operation. SetUp builds the job block and the image, and check_cell
// takes each cell from arrange through the faulted run to the checks over a clean link.
class FaultMatrix : public engine_test, public ::testing::WithParamInterface<operation> {
protected:
    void SetUp() override
    {
        engine_test::SetUp();
        sim().set("chip", sim_chip);
        use_chip(chip_spi_nor, chip_size);
        devi.set_chip_id(chip_id);
        wusb.set_check_id(1);
        wusb.set_id_cmd(0x9F);
        wusb.set_id_fail_action(1);
        wusb.set_check_pins(1);
        wusb.set_has_config(3);
        wusb.set_secreg_on(1);
        wusb.set_secreg_size(secreg_size);
        for (auto& s : wusb.offline_steps())
            s = 1;

        // The fixed seed gives the same image in every run, so a failing cell repeats. The image
        // is chip_size bytes of array followed by secreg_size bytes for the security registers,
        // the tail that image_part(chip_size, secreg_size) picks out.
        std::mt19937 gen(5);
        image_.resize(chip_size + secreg_size);
        std::generate(image_.begin(), image_.end(), [&] { return static_cast<std::uint8_t>(gen()); });
        std::fill_n(image_.begin() + 65536, 32768, std::uint8_t{0xFF});  // a block sent without data
        // The sum covers the array only, not the security register tail. It fits in 32 bits, since
        // it is at most 131072 × 255.
        wusb.set_flash_sum(std::accumulate(image_.begin(), image_.begin() + chip_size, std::uint32_t{0}));
        // UserBuff starts out holding the image and the job block holds the registers to write;
        // check_cell puts both back after every cell.
        restore_image();
        set_registers(registers_to_write);
    }

    // Copies the security register tail too. Every helper that lets a read overwrite UserBuff
    // calls this afterwards, so later programming commands find the image again.
    void restore_image() { std::copy(image_.begin(), image_.end(), UserBuff.begin()); }

    // The same bytes hold what WriteConfig writes and receive what ReadConfig reads. That is why
    // read_registers and effect_holds both look here.
    static void set_registers(const std::array<std::uint8_t, 3>& values)
    {
        std::copy(values.begin(), values.end(), wusb.cfg_bytes().begin());
    }

    std::span<const std::uint8_t> image_part(std::size_t offset, std::size_t length) const
    {
        return std::span(image_).subspan(offset, length);
    }

    // A command over a clean link that must succeed.
    void clean(std::uint32_t code)
    {
        // The job block is copied and put back, so a command run only to set up or check
        // (ReadConfig rewrites cfg_bytes) leaves the cell's job block as it was. A failed ASSERT
        // returns only from this helper, which is why check_cell tests HasFatalFailure after
        // arrange.
        const auto saved = wusb;
        ASSERT_EQ(run(code), 0u) << "clean run of code " << code;
        wusb = saved;
    }

    // The chip and buffers as the operation expects to find them.
    void arrange(std::uint32_t code)
    {
        // For erase and the reads, the chip first holds the image and its security registers. An
        // erase then has something to clear, and a read has known bytes to return.
        switch (code) {
        case cmd_erase:
        case cmd_verify:
        case cmd_read:
        case cmd_read_secreg:
            clean(cmd_erase);
            clean(cmd_program);
            clean(cmd_write_secreg);
            break;
        case cmd_blank:
            // Not blank in its last block only: no fault may pass it as blank.
            clean(cmd_erase);
            // The buffer is all 0xFF except one byte at chip_size - 5, so once programmed the chip
            // differs from blank only there. restore_image then brings the image back into the
            // buffer.
            std::fill_n(UserBuff.begin(), chip_size, std::uint8_t{0xFF});
            UserBuff[chip_size - 5] = 0x7E;
            clean(cmd_program);
            restore_image();
            break;
        case cmd_program: clean(cmd_erase); break;
        case cmd_auto:
            // AutomaticSequence starts from a chip programmed to all zeros, so a run that leaves
            // the chip untouched fails the image comparison.
            std::fill_n(UserBuff.begin(), chip_size, std::uint8_t{0x00});
            clean(cmd_program);
            restore_image();
            break;
        // WriteConfig, ReadConfig, WriteSecurityRegisters and OfflineDownload get no chip set up.
        default: break;
        }
        // The read target is filled with 0x5A first, so any bytes the read never delivered differ
        // from the image and show up in effect_holds.
        if (code == cmd_read || code == cmd_read_secreg)
            std::fill_n(UserBuff.begin(), chip_size + secreg_size, std::uint8_t{0x5A});
        // Values unlike chip_registers, so a ReadConfig that leaves the job block alone is caught.
        if (code == cmd_read_config)
            set_registers({0xAA, 0xBB, 0xCC});
    }

    // Runs the operation with the fault plan set only while it runs.
    std::uint32_t run_faulted(std::uint32_t code, const std::string& faults)
    {
        {
            // cusb.OptionDownLoad runs under the link lock before the fault plan is set, so this
            // step is never faulted.
            link_guard guard = lock_link();
            cusb.OptionDownLoad();
        }
        // The plan is set just before the command and cleared just after it, so arrange, reconnect
        // and the checks afterwards all run clean.
        sim().set("faults", faults);
        usb_send_func = code;
        // The command runs to its end within this call. Its outcome is read from
        // usb_send_func_ret, where 0 means success.
        engine.usb_send_read_function();
        sim().set("faults", "");
        return usb_send_func_ret;
    }

    void reconnect()
    {
        // A fault such as unplug leaves the simulated programmer unplugged. Plugging it back in
        // and connecting again lets the checks after the run reach the chip.
        sim().set("plugged", "1");
        connect();
    }

    std::vector<std::uint8_t> read_chip()
    {
        // Read fills the array part and ReadSecurityRegisters the tail after chip_size. Together
        // they give a buffer laid out like image_, which callers compare against directly.
        clean(cmd_read);
        clean(cmd_read_secreg);
        std::vector<std::uint8_t> chip(UserBuff.begin(), UserBuff.begin() + chip_size + secreg_size);
        restore_image();
        return chip;
    }

    std::array<std::uint8_t, 3> read_registers()
    {
        // ReadConfig writes its result into cfg_bytes, so the job block is saved and put back
        // around it. EXPECT is used instead of ASSERT because this function returns a value.
        const auto saved = wusb;
        EXPECT_EQ(run(cmd_read_config), 0u);
        std::array<std::uint8_t, 3> r{};
        std::copy_n(wusb.cfg_bytes().begin(), 3, r.begin());
        wusb = saved;
        return r;
    }

    std::vector<std::uint8_t> work_area(std::uint32_t address, std::uint32_t length)
    {
        link_guard guard = lock_link();
        // WorkRead fills inBuff32k from the programmer's work area; only the first length bytes
        // are returned.
        EXPECT_EQ(cusb.WorkRead(address, address + length, length), 0u);
        return {inBuff32k.begin(), inBuff32k.begin() + length};
    }

    // Whether what a successful run claims is really so.
    // `flipped`: the run's chip read back the flipped byte.
    ::testing::AssertionResult effect_holds(std::uint32_t code, bool flipped)
    {
        // Each reason goes into the AssertionResult, so EXPECT_TRUE(effect_holds(...)) in
        // check_cell prints it.
        const auto fail = [](const char* what) { return ::testing::AssertionFailure() << what; };
        switch (code) {
        case cmd_erase: {
            const auto chip = read_chip();
            // Only the array must read 0xFF; the security register tail is not checked after an
            // erase.
            if (!std::all_of(chip.begin(), chip.begin() + chip_size, [](std::uint8_t b) { return b == 0xFF; }))
                return fail("the chip is not erased");
            break;
        }
        // arrange left one byte in the chip that is not blank, so any success of the blank check
        // is false.
        case cmd_blank: return fail("a chip that is not blank passed the blank check");
        case cmd_program:
        case cmd_auto:
            // Array and security registers are compared together against the whole image.
            if (read_chip() != image_)
                return fail("the chip does not hold the image and its security registers");
            if (code == cmd_auto && read_registers() != registers_to_write)
                return fail("the registers were not written");
            break;
        case cmd_read:
        case cmd_read_secreg: {
            auto expected = image_;
            // After a flip fault the chip's answer has that one bit inverted, so the expected copy
            // gets the same change. The address lies below chip_size, so it never touches the
            // security register comparison.
            if (flipped)
                expected[flip_address] ^= flip_mask;
            // A security register read is compared from chip_size on; a plain read is compared
            // from offset 0.
            const std::size_t from = code == cmd_read ? 0 : chip_size;
            if (!std::equal(expected.begin() + static_cast<std::ptrdiff_t>(from), expected.end(),
                            UserBuff.begin() + static_cast<std::ptrdiff_t>(from)))
                return fail("the image buffer does not hold what the chip holds");
            // UserBuff held read data; the image is put back so the next cell's commands start
            // from it.
            restore_image();
            break;
        }
        case cmd_write_config:
            if (read_registers() != registers_to_write)
                return fail("the registers were not written");
            break;
        case cmd_read_config:
            // The job block must now hold the chip's own registers from sim_chip, not the 0xAA,
            // 0xBB, 0xCC that arrange put there.
            if (!std::equal(chip_registers.begin(), chip_registers.end(), wusb.cfg_bytes().begin()))
                return fail("the job block does not hold the chip's registers");
            break;
        case cmd_write_secreg: {
            const auto chip = read_chip();
            if (!std::ranges::equal(chip | std::views::drop(chip_size), image_part(chip_size, secreg_size)))
                return fail("the security registers were not written");
            break;
        }
        case cmd_offline_download: {
            // The offline check runs first over the clean link. The work areas are then read and
            // compared with the job block record and with the image's security register tail.
            clean(cmd_offline_check);
            if (!std::ranges::equal(work_area(offline_option_address, wusb_def::record_size), wusb.bytes()))
                return fail("the stored job block differs");
            // 8192 bytes are read, but only the first secreg_size of them are compared.
            const auto stored_secreg = work_area(offline_secreg_address, 8192);
            if (!std::ranges::equal(stored_secreg | std::views::take(secreg_size), image_part(chip_size, secreg_size)))
                return fail("the stored security registers differ");
            break;
        }
        // Verify ends up here, so its success is judged only by the log's last line.
        default: break;
        }
        return ::testing::AssertionSuccess();
    }

    // The rule every cell obeys; `expect_success` when the cell's outcome is known.
    void check_cell(const std::string& cell, const std::string& faults, std::optional<bool> expect_success)
    {
        // The trace names the cell and its full rule, as in "late [late reads=1 on=erase nth=1]".
        SCOPED_TRACE(cell + " [" + faults + "]");
        const std::uint32_t code = GetParam().code;
        arrange(code);
        if (HasFatalFailure())
            return;
        const std::uint32_t result = run_faulted(code, faults);
        const auto log = messages();
        // Taken before reconnect, because the checks afterwards run further commands. Kind 0 marks
        // a normal line and any other kind a failure line; an empty log counts as 0.
        const std::uint8_t last_kind = msglist.count() == 0 ? 0 : msglist.entry(msglist.count() - 1).kind;
        reconnect();
        // Left empty only by EachEventFaultAtEveryCommand; for those cells only the rule below is
        // checked.
        if (expect_success) {
            EXPECT_EQ(result == 0, *expect_success)
                << "result " << result << ", last line " << (log.empty() ? "" : log.back());
        }
        // A success must end on a normal line and its claimed effect must hold. A failure must
        // have logged something and must end on a failure line.
        if (result == 0) {
            EXPECT_EQ(last_kind, 0) << "a success that ends on a failure line";
            EXPECT_TRUE(effect_holds(code, faults.starts_with("flip"))) << "false success";
        } else {
            // ASSERT, because the message below reads log.back().
            ASSERT_FALSE(log.empty());
            EXPECT_NE(last_kind, 0) << "failure " << result << " whose log ends on \"" << log.back() << "\"";
        }
        // The chip itself is not reset; the next cell's arrange sets it up again.
        restore_image();
        set_registers(registers_to_write);
    }

    std::vector<std::uint8_t> image_;
};

TEST_P(FaultMatrix, EachFaultAtTheMainCommand)
{
    const operation& op = GetParam();
    for (const auto& [kind, rule] : event_faults) {
        // A targeted rule names the main command: Program with lost-reply becomes "lost-reply
        // on=write nth=2", while busy gets no selector. contains gives false rather than no value,
        // so every cell missing from rightful_successes is expected to fail.
        const std::string selector =
            kind == "busy" ? "" : " on=" + std::string(op.main_command) + " nth=" + std::to_string(op.nth);
        check_cell(kind, rule + selector, rightful_successes.contains({op.name, kind}));
    }
    // Condition faults hold for the whole run and take no selector.
    for (const auto& [kind, rule] : condition_faults)
        check_cell(kind, rule, rightful_successes.contains({op.name, kind}));
}

TEST_P(FaultMatrix, EachEventFaultAtEveryCommand)
{
    const operation& op = GetParam();
    arrange(op.code);
    // A clean traced run counts the commands the operation sends; its result is not checked here.
    start_trace();
    run_faulted(op.code, "");
    const std::size_t commands = traced_commands();
    reconnect();
    // The traced run may have changed the buffer and registers, so both are put back before the
    // cells start.
    restore_image();
    set_registers(registers_to_write);
    ASSERT_GT(commands, 0u);
    // With no "on=", nth counts every command, so each fault lands once on each command in turn.
    // An operation of 6 commands gets 10 × 6 cells.
    for (const auto& [kind, rule] : event_faults)
        for (std::size_t n = 1; n <= commands; ++n)
            check_cell(kind + " at command " + std::to_string(n), rule + " nth=" + std::to_string(n), std::nullopt);
}

// Instances are named after the operation, as in
// Operations/FaultMatrix.EachFaultAtTheMainCommand/Program.
INSTANTIATE_TEST_SUITE_P(Operations, FaultMatrix, ::testing::ValuesIn(operations),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace vnt::test
