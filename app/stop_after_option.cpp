/*
 * Reads and stores the mass-production stop count as decimal text in the settings file.
 */
#include "app/stop_after_option.h"

#include <charconv>

#include "app/app_settings.h"

namespace vnt::app {

std::uint32_t stored_stop_after()
{
    const std::string text = stored_setting(setting::stop_after);
    std::uint32_t value = 0;
    const auto [end, failed] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Text with trailing characters, a value beyond 32 bits or one above stop_after_most reads as
    // 0; for example, "12x" gives 0.
    return failed == std::errc{} && end == text.data() + text.size() && value <= stop_after_most ? value : 0;
}

std::string keep_stop_after(std::uint32_t good_chips)
{
    return keep_setting(setting::stop_after, std::to_string(good_chips));
}

}  // namespace vnt::app
