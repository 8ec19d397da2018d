// Every command's transfers (endpoint, size asked, timeout) and result code
// under the replies that decide it, against the scripted library.
#include <gtest/gtest.h>

#include <functional>

#include "core/globals.h"
#include "link/cusb.h"
#include "link_fixture.h"

namespace vnt::test {
namespace {

using script = std::function<void(fake_usb&)>;

// One table row: a name, a script that queues the fake's answers, the command to run, its expected
// result, and the expected transfer record.
struct exchange_case {
    const char* name;
    script replies;
    std::function<std::uint32_t()> run;
    std::uint32_t result;
    // Space-separated entries, one per transfer. Each gives kind and endpoint (W01 is a bulk write
    // to 0x01, R81 a bulk read from 0x81), then bytes asked / timeout in ms. The record stops
    // where the command stopped, so a shorter string shows the failing step.
    const char* transfers;
};

// With nothing queued, every read times out and every write reports its full size. header_short
// makes the first write report 63 of 64 bytes, which ends the command after its header.
const script none = [](fake_usb&) {};
const script pass = [](fake_usb& f) { f.queue_pass(); };
const script refused = [](fake_usb& f) { f.queue_refusal(); };
const script header_short = [](fake_usb& f) { f.queue_write_result(63); };

// Runs a and then b against the same fake, so their answers queue in that order. Nesting keeps
// order too: then(then(pass, refused), then(pass, pass)) queues pass, refusal, pass, pass.
script then(script a, script b)
{
    return [a, b](fake_usb& f) {
        a(f);
        b(f);
    };
}

// Queues a read that reports `count` bytes, used as a data-phase answer. The read cases show that
// 32768 and 32769 are accepted for a 32769-byte request, and 32767 is not.
script data(int count)
{
    return [count](fake_usb& f) { f.queue_read_count(count); };
}

// The header goes out whole, the data phase reports `count`.
script data_written(int count)
{
    // Both values go into the write-result queue, so they answer the next two bulk writes whatever
    // reads come between. The first is the 64-byte header; the second is the data phase.
    return [count](fake_usb& f) {
        f.queue_write_result(64);
        f.queue_write_result(count);
    };
}

script reply_of(int size)
{
    // The bytes are a normal "Pass " reply, but the read reports `size`. The status rows show that
    // 63 and 65 are both rejected there, while UserRead accepts a 65-byte first reply.
    return [size](fake_usb& f) { f.queue_read(reply_bytes("Pass "), size); };
}

// Rows are grouped by command family. Result codes depend on the step that failed: for ObjWrit, 1
// is a missing acknowledgement, 2 a short data write, 3 a missing result and 4 a refused result. A
// refused ObjWrit block repeats the whole exchange once, so write_block_refused_once records eight
// transfers and ends in 0, and a second refusal gives 4. Reads ask for N + 1 bytes, e.g. 32769 for
// a 32 KiB block. Timeouts differ by command, so each row pins them.
const exchange_case cases[] = {
    // Status poll: only exactly 64 bytes are a reply, only "Pass " + 0 is ready.
    {"status_ready", pass, [] { return cusb.ReadStatus(); }, 0, "W01:64/100 R81:65/1000"},
    {"status_busy", refused, [] { return cusb.ReadStatus(); }, 2, "W01:64/100 R81:65/1000"},
    {"status_pass_with_nonzero_sixth_byte", [](fake_usb& f) { f.queue_read(reply_bytes("Pass !")); },
     [] { return cusb.ReadStatus(); }, 2, "W01:64/100 R81:65/1000"},
    {"status_reply_of_63", reply_of(63), [] { return cusb.ReadStatus(); }, 1, "W01:64/100 R81:65/1000"},
    {"status_reply_of_65", reply_of(65), [] { return cusb.ReadStatus(); }, 1, "W01:64/100 R81:65/1000"},
    {"status_no_reply", none, [] { return cusb.ReadStatus(); }, 1, "W01:64/100 R81:65/1000"},
    {"status_header_short", header_short, [] { return cusb.ReadStatus(); }, 1, "W01:64/100"},
    // The version reply is not compared with "Pass ".
    {"version_any_reply", refused, [] { return cusb.ReadVersions(); }, 0, "W01:64/100 R81:65/300"},
    {"version_no_reply", none, [] { return cusb.ReadVersions(); }, 1, "W01:64/100 R81:65/300"},
    {"version_header_short", header_short, [] { return cusb.ReadVersions(); }, 1, "W01:64/100"},

    // Single-reply chip commands: 1 header, 2 no reply, 3 refused where "Pass " counts.
    {"init", pass, [] { return cusb.ObjInit(); }, 0, "W01:64/1000 R81:65/1000"},
    {"init_refused", refused, [] { return cusb.ObjInit(); }, 3, "W01:64/1000 R81:65/1000"},
    {"uninit_no_reply", none, [] { return cusb.ObjUnInit(); }, 2, "W01:64/1000 R81:65/1000"},
    {"uninit_header_short", header_short, [] { return cusb.ObjUnInit(); }, 1, "W01:64/1000"},
    {"erase_refused", refused, [] { return cusb.ObjErase(); }, 3, "W01:64/100 R81:65/300"},
    {"erase_late", none, [] { return cusb.ObjErase(); }, 2, "W01:64/100 R81:65/300"},
    {"smart_erase_refused_counts_as_late", refused, [] { return cusb.ObjEraseSmart(); }, 2, "W01:64/100 R81:65/300"},
    {"smart_erase_late", none, [] { return cusb.ObjEraseSmart(); }, 2, "W01:64/100 R81:65/300"},
    {"blank", pass, [] { return cusb.ObjBlank(); }, 0, "W01:64/100 R81:65/300"},
    // Register, ID and UID reads take their results from any reply; the pin test needs "Pass ".
    {"read_cfg_refused_is_taken", refused, [] { return cusb.ObjReadCfg(); }, 0, "W01:64/100 R81:65/300"},
    {"write_cfg_refused", refused, [] { return cusb.ObjWritCfg(); }, 3, "W01:64/100 R81:65/500"},
    {"id_9f_refused_is_taken", refused, [] { return cusb.ObjReadID_9F(); }, 0, "W01:64/100 R81:65/300"},
    {"id_9f_reply_of_63", reply_of(63), [] { return cusb.ObjReadID_9F(); }, 2, "W01:64/100 R81:65/300"},
    {"id_90_no_reply", none, [] { return cusb.ObjReadID_90(); }, 2, "W01:64/100 R81:65/300"},
    {"uid_refused_is_taken", refused, [] { return cusb.ObjReadUID_4B(); }, 0, "W01:64/100 R81:65/300"},
    {"pins_refused", refused, [] { return cusb.ObjReadPin(); }, 3, "W01:64/100 R81:65/300"},
    {"secreg_erase", pass, [] { return cusb.ObjEraseOtpSecReg_blank(); }, 0, "W01:64/100 R81:65/5000"},
    {"reset_to_boot", pass, [] { return cusb.SystemResetToBoot(); }, 0, "W01:64/100 R81:65/300"},
    {"reset_to_app_refused", refused, [] { return cusb.SystemResetToApp(); }, 3, "W01:64/100 R81:65/300"},

    // Late-reply partners read one reply with the caller's timeout.
    {"erase_wait_pass", pass, [] { return cusb.ObjEraseWaitRet(800000); }, 0, "R81:65/800000"},
    {"erase_wait_refused", refused, [] { return cusb.ObjEraseWaitRet(800000); }, 2, "R81:65/800000"},
    {"smart_erase_wait_none", none, [] { return cusb.ObjEraseSmartRet(7000); }, 1, "R81:65/7000"},
    {"blank_wait_pass", pass, [] { return cusb.ObjBlankRet(9000); }, 0, "R81:65/9000"},
    {"write_wait_none", none, [] { return cusb.ObjWritRet(400); }, 3, "R81:65/400"},
    {"write_wait_refused", refused, [] { return cusb.ObjWritRet(400); }, 4, "R81:65/400"},

    // Object write with data: header, acknowledgement, 32 KiB, result; one repeat when refused.
    {"write_block", then(pass, pass), [] { return cusb.ObjWrit(0, 0x8000, 0x8000, 0x8000); }, 0,
     "W01:64/100 R81:65/100 W01:32768/200 R81:65/5000"},
    {"write_block_refused_once", then(then(pass, refused), then(pass, pass)),
     [] { return cusb.ObjWrit(0, 0x8000, 0x8000, 0x8000); }, 0,
     "W01:64/100 R81:65/100 W01:32768/200 R81:65/5000 W01:64/100 R81:65/100 W01:32768/200 R81:65/5000"},
    {"write_block_refused_twice", then(then(pass, refused), then(pass, refused)),
     [] { return cusb.ObjWrit(0, 0x8000, 0x8000, 0x8000); }, 4,
     "W01:64/100 R81:65/100 W01:32768/200 R81:65/5000 W01:64/100 R81:65/100 W01:32768/200 R81:65/5000"},
    {"write_block_no_acknowledgement", none, [] { return cusb.ObjWrit(0, 0x8000, 0x8000, 0x8000); }, 1,
     "W01:64/100 R81:65/100"},
    {"write_block_data_reported_32769", then(pass, then(data_written(32769), pass)),
     [] { return cusb.ObjWrit(0, 0x8000, 0x8000, 0x8000); }, 0, "W01:64/100 R81:65/100 W01:32768/200 R81:65/5000"},
    {"write_block_data_short", then(pass, data_written(32767)), [] { return cusb.ObjWrit(0, 0x8000, 0x8000, 0x8000); },
     2, "W01:64/100 R81:65/100 W01:32768/200"},
    {"write_block_no_result", pass, [] { return cusb.ObjWrit(0, 0x8000, 0x8000, 0x8000); }, 3,
     "W01:64/100 R81:65/100 W01:32768/200 R81:65/5000"},

    // Object read: reply, then N + 1 asked; N or N + 1 received is whole.
    {"read_block", then(pass, data(32768)), [] { return cusb.ObjRead(0, 0x8000, 0x8000); }, 0,
     "W01:64/100 R81:65/5000 R81:32769/300"},
    {"read_block_plus_one", then(pass, data(32769)), [] { return cusb.ObjRead(0, 0x8000, 0x8000); }, 0,
     "W01:64/100 R81:65/5000 R81:32769/300"},
    {"read_block_short", then(pass, data(32767)), [] { return cusb.ObjRead(0, 0x8000, 0x8000); }, 4,
     "W01:64/100 R81:65/5000 R81:32769/300"},
    {"read_block_no_reply", none, [] { return cusb.ObjRead(0, 0x8000, 0x8000); }, 3, "W01:64/100 R81:65/5000"},
    // The reply is not compared with "Pass ": the data phase decides.
    {"read_refused_reply_with_data", then(refused, data(32768)), [] { return cusb.ObjRead(0, 0x8000, 0x8000); }, 0,
     "W01:64/100 R81:65/5000 R81:32769/300"},
    {"read_refused_reply_without_data", refused, [] { return cusb.ObjRead(0, 0x8000, 0x8000); }, 4,
     "W01:64/100 R81:65/5000 R81:32769/300"},
    {"read_late_reply", then(pass, data(32768)), [] { return cusb.ObjReadRet(1200); }, 0, "R81:65/1200 R81:32769/300"},

    // Security registers: 8 KiB phases.
    {"secreg_read", then(pass, data(8192)), [] { return cusb.ObjReadOtpSecReg(); }, 0,
     "W01:64/100 R81:65/500 R81:8193/5000"},
    {"secreg_read_short", then(pass, data(8191)), [] { return cusb.ObjReadOtpSecReg(); }, 3,
     "W01:64/100 R81:65/500 R81:8193/5000"},
    {"secreg_read_refused_reply_with_data", then(refused, data(8192)), [] { return cusb.ObjReadOtpSecReg(); }, 0,
     "W01:64/100 R81:65/500 R81:8193/5000"},
    {"secreg_read_refused_reply_without_data", refused, [] { return cusb.ObjReadOtpSecReg(); }, 3,
     "W01:64/100 R81:65/500 R81:8193/5000"},
    {"secreg_read_no_reply", none, [] { return cusb.ObjReadOtpSecReg(); }, 2, "W01:64/100 R81:65/500"},
    {"secreg_write", then(pass, pass), [] { return cusb.ObjWriteOtpSecReg(); }, 0,
     "W01:64/100 R81:65/100 W01:8192/200 R81:65/5000"},
    {"secreg_write_refused", then(pass, refused), [] { return cusb.ObjWriteOtpSecReg(); }, 4,
     "W01:64/100 R81:65/100 W01:8192/200 R81:65/5000"},
    {"secreg_write_data_short", then(pass, data_written(8000)), [] { return cusb.ObjWriteOtpSecReg(); }, 2,
     "W01:64/100 R81:65/100 W01:8192/200"},

    // Job block: the final reply must arrive but need not be "Pass ".
    {"job_block_final_refusal_is_success", then(pass, refused), [] { return cusb.OptionDownLoad(); }, 0,
     "W01:64/100 R81:65/300 W01:2048/500 R81:65/500"},
    {"job_block_no_final_reply", pass, [] { return cusb.OptionDownLoad(); }, 3,
     "W01:64/100 R81:65/300 W01:2048/500 R81:65/500"},
    {"job_block_data_short", then(pass, data_written(2047)), [] { return cusb.OptionDownLoad(); }, 2,
     "W01:64/100 R81:65/300 W01:2048/500"},
    {"job_block_no_acknowledgement", none, [] { return cusb.OptionDownLoad(); }, 1, "W01:64/100 R81:65/300"},

    // Area erases: user 1000 ms, firmware and work 2000 ms.
    {"user_erase", pass, [] { return cusb.UserErase(0, 0x8000); }, 0, "W01:64/100 R81:65/1000"},
    {"core_erase_no_reply", none, [] { return cusb.CoreErase(0x08040000, 0x08060000); }, 2, "W01:64/100 R81:65/2000"},
    {"work_erase_refused", refused, [] { return cusb.WorkErase(0x0800C000, 0x0800C800); }, 3, "W01:64/100 R81:65/2000"},

    // Area writes: the reply to the header is not examined, nothing is read after the data.
    {"core_write_32k", refused, [] { return cusb.CoreWrit(0x08010000, 0x08018000, 0x10000); }, 0,
     "W01:64/100 R81:65/300 W01:32768/2000"},
    {"core_write_no_reply", none, [] { return cusb.CoreWrit(0x08010000, 0x08018000, 0x10000); }, 2,
     "W01:64/100 R81:65/300"},
    {"core_write_32k_short", then(pass, data_written(100)),
     [] { return cusb.CoreWrit(0x08010000, 0x08018000, 0x10000); }, 3, "W01:64/100 R81:65/300 W01:32768/2000"},
    {"work_write_2k_short", then(pass, data_written(100)), [] { return cusb.WorkWrit(0x0800C000, 0x0800C800, 0x800); },
     4, "W01:64/100 R81:65/300 W01:2048/2000"},
    {"work_write_4k_short", then(pass, data_written(100)), [] { return cusb.WorkWrit(0x08004000, 0x08005000, 0x2000); },
     5, "W01:64/100 R81:65/300 W01:4096/2000"},
    {"work_write_8k_short", then(pass, data_written(100)), [] { return cusb.WorkWrit(0x08004000, 0x08006000, 0x2000); },
     6, "W01:64/100 R81:65/300 W01:8192/2000"},
    {"core_write_odd_size_has_no_data_phase", pass, [] { return cusb.CoreWrit(0x08010000, 0x08010400, 0x400); }, 0,
     "W01:64/100 R81:65/300"},

    // Area reads: N + 1 asked, 2000 ms.
    {"core_read_32k", then(pass, data(32768)), [] { return cusb.CoreRead(0x08010000, 0x08018000, 0x10000); }, 0,
     "W01:64/100 R81:65/1000 R81:32769/2000"},
    {"core_read_32k_short", then(pass, data(32767)), [] { return cusb.CoreRead(0x08010000, 0x08018000, 0x10000); }, 3,
     "W01:64/100 R81:65/1000 R81:32769/2000"},
    {"work_read_2k_plus_one", then(pass, data(2049)), [] { return cusb.WorkRead(0x0800C000, 0x0800C800, 0x800); }, 0,
     "W01:64/100 R81:65/1000 R81:2049/2000"},
    {"work_read_2k_short", then(pass, data(2047)), [] { return cusb.WorkRead(0x0800C000, 0x0800C800, 0x800); }, 4,
     "W01:64/100 R81:65/1000 R81:2049/2000"},
    {"work_read_4k_short", then(pass, data(1)), [] { return cusb.WorkRead(0x08004000, 0x08005000, 0x2000); }, 5,
     "W01:64/100 R81:65/1000 R81:4097/2000"},
    {"work_read_8k_short", then(pass, data(1)), [] { return cusb.WorkRead(0x08004000, 0x08006000, 0x2000); }, 6,
     "W01:64/100 R81:65/1000 R81:8193/2000"},
    {"work_read_no_reply", none, [] { return cusb.WorkRead(0x0800C000, 0x0800C800, 0x800); }, 2,
     "W01:64/100 R81:65/1000"},
    {"core_read_odd_size_has_no_data_phase", pass, [] { return cusb.CoreRead(0x08010000, 0x08010400, 0x400); }, 0,
     "W01:64/100 R81:65/1000"},

    // User area: data straight after the header, only exactly 32768 written counts.
    {"user_write", pass, [] { return cusb.UserWrit(0, 0x8000, 0x10000); }, 0, "W01:64/100 W01:32768/200 R81:65/1000"},
    {"user_write_refused_not_repeated", refused, [] { return cusb.UserWrit(0, 0x8000, 0x10000); }, 4,
     "W01:64/100 W01:32768/200 R81:65/1000"},
    {"user_write_reported_32769", data_written(32769), [] { return cusb.UserWrit(0, 0x8000, 0x10000); }, 2,
     "W01:64/100 W01:32768/200"},
    {"user_write_no_reply", none, [] { return cusb.UserWrit(0, 0x8000, 0x10000); }, 3,
     "W01:64/100 W01:32768/200 R81:65/1000"},
    {"user_read", then(reply_of(65), data(32769)), [] { return cusb.UserRead(0, 0x8000, 0x10000); }, 0,
     "W01:64/100 R81:65/500 R81:32769/10000"},
    {"user_read_reply_of_63", reply_of(63), [] { return cusb.UserRead(0, 0x8000, 0x10000); }, 2,
     "W01:64/100 R81:65/500"},
    {"user_read_short", then(pass, data(100)), [] { return cusb.UserRead(0, 0x8000, 0x10000); }, 3,
     "W01:64/100 R81:65/500 R81:32769/10000"},
    {"user_read_64_bytes_not_uniform", then(pass, [](fake_usb& f) { f.queue_read(reply_bytes("Pass ")); }),
     [] { return cusb.UserRead(0, 0x8000, 0x10000); }, 3, "W01:64/100 R81:65/500 R81:32769/10000"},
};

// Lets gtest print a failing parameter by its name rather than dumping the struct's bytes.
void PrintTo(const exchange_case& c, std::ostream* os) { *os << c.name; }

// Each row runs in a fresh fake_link_test fixture, so queued answers and records never carry over
// between cases.
class command_exchange : public fake_link_test, public ::testing::WithParamInterface<exchange_case> {};

TEST_P(command_exchange, transfers_and_result)
{
    const exchange_case& c = GetParam();
    // Answers must be queued before the command runs, because the fake hands them out in order as
    // each transfer happens.
    c.replies(fake);
    EXPECT_EQ(c.run(), c.result);
    // Both the result and the whole transfer record must match. A command that returns the right
    // code after an extra or missing transfer still fails.
    EXPECT_EQ(fake.summary(), c.transfers);
}

INSTANTIATE_TEST_SUITE_P(all_commands, command_exchange, ::testing::ValuesIn(cases),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace vnt::test
