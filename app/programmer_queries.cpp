#include "app/programmer_queries.h"

#include <optional>
#include <utility>

#include "core/globals.h"
#include "link/cusb.h"
#include "link/link_lock.h"
#include "link/version_reply.h"

namespace vnt::app {

exchange_job mass_pin_query(std::uint8_t chip_type, std::function<void(const mass_query&)> deliver)
{
    return [chip_type, deliver = std::move(deliver)]() -> exchange_result {
        mass_query query;
        {
            // The connection monitor may query the programmer at the same moment.
            const link_guard guard = lock_link();
            query.programmer_idle = cusb.ReadStatus() == 0;
            if (query.programmer_idle) {
                std::optional<std::uint8_t> pin_code;
                if (cusb.ObjReadPin() == 0)
                    pin_code = inBuff64[32];
                query.chip_present = chip_present(chip_type, pin_code);
            }
        }
        return [deliver, query] { deliver(query); };
    };
}

exchange_job firmware_version_query(std::function<void(const std::string&)> deliver)
{
    return [deliver = std::move(deliver)]() -> exchange_result {
        std::string version;
        {
            const link_guard guard = lock_link();
            if (cusb.ReadVersions() == 0)
                version = read_version_reply(inBuff64).version;
        }
        return [deliver, version] { deliver(version); };
    };
}

}  // namespace vnt::app
