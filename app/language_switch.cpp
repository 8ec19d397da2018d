/*
 * Writes the choice, 1 for Chinese and 0 for English, to the database header and the job language,
 * then confirms it.
 */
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

std::uint8_t job_block_language() { return wusb.language(); }

std::uint8_t message_language() { return job_language(); }

}  // namespace vnt::app
