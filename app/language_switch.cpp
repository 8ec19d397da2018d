#include "app/language_switch.h"

#include "core/globals.h"

namespace vnt::app {

log_line switch_language(bool chinese)
{
    const std::uint8_t language = chinese ? 1 : 0;
    fhead.set_language(language);
    set_job_language(language);
    return {log_colour::ok, std::string(language_line.text(chinese))};
}

}  // namespace vnt::app
