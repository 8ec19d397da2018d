// Why a command failed, as the link keeps it for the front ends.
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

#include "link/cusb.h"
#include "link/link_failure.h"
#include "link/transport.h"
#include "link/usb_binding.h"
#include "link_fixture.h"

namespace vnt::test {
namespace {

using script = std::function<void(fake_usb&)>;

// One row pairs the replies to script, the command to run, and the cause `last_link_failure()`
// must then report.
struct cause_case {
    const char* name;
    script replies;
    std::function<void()> run;
    link_failure cause;
};

void pass(fake_usb& f) { f.queue_pass(); }
void refuse(fake_usb& f) { f.queue_refusal(); }

// A queued count other than 64 for a reply, such as 63, reports wrong_length. A negative -ENODEV
// result from either direction reports unplugged. A run with nothing queued reports no_reply.
const cause_case cause_cases[] = {
    {"nothing_arrives", [](fake_usb&) {}, [] { cusb.ObjInit(); }, link_failure::no_reply},
    {"reply_of_63_bytes", [](fake_usb& f) { f.queue_read(reply_bytes("Pass "), 63); }, [] { cusb.ObjInit(); },
     link_failure::wrong_length},
    {"refused", refuse, [] { cusb.ObjInit(); }, link_failure::refused},
    {"unplugged_while_reading", [](fake_usb& f) { f.queue_read_count(-ENODEV); }, [] { cusb.ObjInit(); },
     link_failure::unplugged},
    {"unplugged_while_writing", [](fake_usb& f) { f.queue_write_result(-ENODEV); }, [] { cusb.ObjInit(); },
     link_failure::unplugged},
    {"data_phase_cut_short",
     [](fake_usb& f) {
         // The header is accepted, but the data read of the 0x8000-byte ObjRead returns only 100,
         // which reports wrong_length.
         pass(f);
         f.queue_read_count(100);
     },
     [] { cusb.ObjRead(0, 0x8000, 0x8000); }, link_failure::wrong_length},
    {"refused_id_reply_is_taken", refuse, [] { cusb.ObjReadID_9F(); }, link_failure::none},
    {"busy_status_says_so_itself", refuse, [] { cusb.ReadStatus(); }, link_failure::none},
    {"block_taken_on_the_repeat",
     [](fake_usb& f) {
         // A refused block is repeated once. Here the repeat is accepted, so no failure remains
         // recorded.
         pass(f);
         refuse(f);
         pass(f);
         pass(f);
     },
     [] { cusb.ObjWrit(0, 0x8000, 0x8000, 0x8000); }, link_failure::none},
    {"block_refused_twice",
     [](fake_usb& f) {
         // The repeat is refused too, so the command gives up with refused: a block is tried at
         // most twice.
         pass(f);
         refuse(f);
         pass(f);
         refuse(f);
     },
     [] { cusb.ObjWrit(0, 0x8000, 0x8000, 0x8000); }, link_failure::refused},
    {"first_failure_is_kept", refuse,
     [] {
         // ObjUnInit has no reply queued, yet the recorded cause stays the earlier refusal: a
         // later failure does not overwrite one already kept.
         cusb.ObjInit();    // refused
         cusb.ObjUnInit();  // then no reply
     },
     link_failure::refused},
};

// Lets googletest print a row by its name alone.
void PrintTo(const cause_case& c, std::ostream* os) { *os << c.name; }

class failure_cause : public fake_link_test, public ::testing::WithParamInterface<cause_case> {};

TEST_P(failure_cause, kept_for_the_front_end)
{
    const cause_case& c = GetParam();
    // The recorded cause outlives a command, so it is cleared before each row. Clearing again
    // afterwards checks that forgetting resets it to none.
    forget_link_failure();
    c.replies(fake);
    c.run();
    EXPECT_EQ(last_link_failure(), c.cause);
    forget_link_failure();
    EXPECT_EQ(last_link_failure(), link_failure::none);
}

INSTANTIATE_TEST_SUITE_P(link, failure_cause, ::testing::ValuesIn(cause_cases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(claim_failure, another_program_holding_the_programmer_is_told_apart)
{
    // Each tuple is the set-configuration result, the claim result and the expected cause. -EBUSY
    // from either step means another program holds the device (in_use), while any other error
    // gives claim_failed.
    const std::tuple<int, int, link_failure> cases[] = {
        {0, -EBUSY, link_failure::in_use},
        {-EBUSY, 0, link_failure::in_use},  // configuring a device another program claimed
        {0, -EPERM, link_failure::claim_failed},
        {-EIO, 0, link_failure::claim_failed},
    };
    // This test builds its own `fake_usb` outside the fixture, so it must undo the library path
    // itself at the end.
    fake_usb fake;
    fake.add_programmer();
    for (const auto& [configuration, claim, cause] : cases) {
        forget_link_failure();
        fake.set_setup_results(configuration, claim);
        EXPECT_FALSE(cusb.Connent());
        EXPECT_EQ(last_link_failure(), cause) << configuration << " " << claim;
    }
    set_usb_library_path("");
}

}  // namespace
}  // namespace vnt::test
