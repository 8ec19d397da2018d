/*
 * Both queries return an exchange job. Its outer lambda runs on the helper and talks to the
 * programmer under the link lock. It then returns a second lambda, which hands the collected
 * values to deliver on the front end's thread. Each USB reply is read from the shared inBuff64
 * while the lock is still held, so another caller cannot overwrite it first.
 */
#include "app/programmer_queries.h"

#include <optional>
#include <utility>

#include "core/globals.h"
#include "link/cusb.h"
#include "link/link_lock.h"
#include "link/programmer_ports.h"
#include "link/version_reply.h"

namespace vnt::app {

exchange_job mass_pin_query(std::uint8_t chip_type, std::uint8_t pin_count,
                            std::function<void(const mass_query&)> deliver)
{
    return [chip_type, pin_count, deliver = std::move(deliver)]() -> exchange_result {
        mass_query query;
        {
            // The connection monitor may query the programmer at the same moment.
            const link_guard guard = lock_link();
            query.programmer_idle = cusb.ReadStatus() == 0;
            if (query.programmer_idle) {
                std::optional<std::uint8_t> pin_code;
                // If the pin read fails, pin_code stays empty, so read_socket gets no byte at all
                // rather than whatever byte 32 of the buffer holds.
                if (cusb.ObjReadPin() == 0)
                    pin_code = inBuff64[32];
                query.socket = read_socket(chip_type, pin_count, pin_code);
            }
        }
        // The delivery captures its own copy of the query, so it does not depend on the helper's
        // local once the job returns.
        return [deliver, query] { deliver(query); };
    };
}

exchange_job programmer_identity_query(std::function<void(const programmer_identity&)> deliver)
{
    return [deliver = std::move(deliver)]() -> exchange_result {
        programmer_identity identity;
        {
            const link_guard guard = lock_link();
            identity.id = connected_programmer_id();
            // When ReadVersions fails, the firmware version stays empty.
            if (cusb.ReadVersions() == 0)
                identity.firmware_version = read_version_reply(inBuff64).version;
        }
        return [deliver, identity] { deliver(identity); };
    };
}

}  // namespace vnt::app
