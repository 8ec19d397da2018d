/*
 * Runs a UID read through the controller as an operation and waits, news pass by news pass, for
 * its outcome callback. Each test covers one ending: a read that fills the job block's UID, a
 * refusal at once when no programmer is connected, and a wait that runs out at its time bound.
 */
#include "app/uid_read.h"

#include "app/tests/engine_fixture.h"
#include "link/cusb.h"
#include "link/link_lock.h"

namespace vnt::app::test {
namespace {

class UidRead : public engine_fixture {
protected:
    // Runs news passes until the read's outcome arrives.
    // Runs news passes until the read's outcome arrives; `pass` also runs before each.
    uid_read_outcome read(std::chrono::milliseconds limit = uid_read_limit, const std::function<void()>& pass = {})
    {
        // The callback fills `outcome` during a news pass; if it never comes, value_or hands back
        // a default so the test fails on its expectations without throwing.
        std::optional<uid_read_outcome> outcome;
        EXPECT_EQ(controller.run(uid_read_operation([&](const uid_read_outcome& o) { outcome = o; }, limit)),
                  std::nullopt);
        EXPECT_TRUE(eventually([&] {
            // WaitEndsAtItsBound uses `pass` to advance the clock by 10 ms before each news pass.
            if (pass)
                pass();
            controller.news();
            return outcome.has_value();
        }));
        return outcome.value_or(uid_read_outcome{});
    }
};

TEST_F(UidRead, FillsTheJobBlocksUid)
{
    // The simulated chip carries a 16-byte UID; its first and last bytes are checked below.
    sim().set("chip", "nor:size=128K,id=373011,uid=A1A2A3A4A5A6A7A8B1B2B3B4B5B6B7B8");
    start_engine();
    // The UID must be enabled in the job block before the read runs.
    ASSERT_TRUE(changes.apply([] { wusb.set_uid_enabled(1); }).done());
    const uid_read_outcome outcome = read();
    EXPECT_EQ(outcome.status, uid_read_status::read);
    EXPECT_EQ(outcome.line, std::nullopt);
    EXPECT_EQ(wusb.uid_bytes()[0], 0xA1);
    EXPECT_EQ(wusb.uid_bytes()[15], 0xB8);
    // An empty edit that succeeds shows the read released its claim on the job block.
    EXPECT_TRUE(changes.apply([] {}).done());  // the session is free again
}

TEST_F(UidRead, WithoutProgrammerIsRefusedWithTheStatusLine)
{
    bool reported = false;
    // Without start_engine there is no connection, so run refuses at once.
    const auto refused = controller.run(uid_read_operation([&](const uid_read_outcome&) { reported = true; }));
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(*refused, (log_line{log_colour::ng, "usb not Connent !"}));
    controller.news();
    EXPECT_FALSE(reported) << "a refusal at once is the caller's to show";
}

// A worker that never takes the code: the wait ends at its bound.
TEST_F(UidRead, WaitEndsAtItsBound)
{
    {
        link_guard guard = lock_link();
        ASSERT_TRUE(cusb.Connent());
    }
    // Marking the link connected by hand lets run accept the read, though no worker ever takes it.
    UsbConnectStatus = 1;
    const std::uint64_t start = clock.now_ms();
    // With a 500 ms bound and 10 ms per pass, the timeout comes after about 50 passes.
    const uid_read_outcome outcome = read(std::chrono::milliseconds(500), [&] { clock.pause_ms(10); });
    EXPECT_EQ(outcome.status, uid_read_status::timed_out);
    ASSERT_TRUE(outcome.line.has_value());
    EXPECT_EQ(outcome.line->colour, log_colour::ng);
    EXPECT_GE(clock.now_ms() - start, 500u);
    // The read is left pending, so the globals are reset by hand for later tests.
    usb_send_func = cmd_none;
    UsbConnectStatus = 0;
}

}  // namespace
}  // namespace vnt::app::test
