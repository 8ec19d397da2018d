/*
 * Hands out guards on the one recursive mutex every link exchange shares.
 */
#include "link/link_lock.h"

namespace vnt {
namespace {

std::recursive_mutex link_mutex;

}  // namespace

link_guard lock_link() { return link_guard(link_mutex); }

}  // namespace vnt
