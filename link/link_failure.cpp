#include "link/link_failure.h"

#include <atomic>
#include <cerrno>

namespace vnt {
namespace {

// Written under the link lock; a front end may read it from any thread.
std::atomic<link_failure> kept{link_failure::none};

}  // namespace

link_failure last_link_failure() { return kept.load(); }

void forget_link_failure() { kept.store(link_failure::none); }

void note_link_failure(link_failure cause)
{
    auto expected = link_failure::none;
    kept.compare_exchange_strong(expected, cause);
}

link_failure failure_of_result(int result)
{
    switch (result) {
    case -ENODEV: return link_failure::unplugged;
    case -EBUSY: return link_failure::in_use;
    case -EOVERFLOW: return link_failure::wrong_length;
    default: return link_failure::no_reply;
    }
}

}  // namespace vnt
