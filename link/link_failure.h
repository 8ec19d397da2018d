// Why the link last failed, so that a front end can say more than "failed"
// when a command ends badly. The link keeps the first failure it sees after
// forget_link_failure(): what follows it (closing the chip after a lost
// reply, say) is mostly its consequence. Whoever starts a command forgets
// the old cause first; a caller that expects a failure and recovers from it
// (a late reply, a repeated block) forgets it too.
#pragma once

#include <cstdint>

namespace vnt {

enum class link_failure : std::uint8_t {
    none,
    no_reply,      // nothing arrived in time
    wrong_length,  // a reply or data phase of the wrong length
    refused,       // the reply was not "Pass " where the command needs it
    unplugged,     // the programmer left the bus
    in_use,        // another program has claimed the programmer
    claim_failed,  // the programmer could not be configured or claimed
};

link_failure last_link_failure();
void forget_link_failure();
// Keeps `cause` unless a failure is already kept.
void note_link_failure(link_failure cause);

// The cause behind a libusb-0.1 result (a negative errno value).
link_failure failure_of_result(int result);

}  // namespace vnt
