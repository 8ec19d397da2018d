/*
 * Under the link lock, reports whether the status query answered 0 and, when the pin read
 * succeeds, the pin map byte.
 */
#include "engine/pin_query.h"

#include "core/globals.h"
#include "link/cusb.h"
#include "link/link_lock.h"

namespace vnt {

socket_pins query_socket_pins()
{
    link_guard guard = lock_link();
    if (cusb.ReadStatus() != 0)
        return {};
    if (cusb.ObjReadPin() != 0)
        return {true, std::nullopt};
    return {true, inBuff64[32]};
}

}  // namespace vnt
