#include "app/stop_after_option.h"

#include <charconv>

#include "app/app_settings.h"

namespace vnt::app {

std::uint32_t stored_stop_after()
{
    std::string error;
    const auto settings = load_app_settings(error);
    if (!settings)
        return 0;
    const std::string text = settings->get(setting::stop_after);
    std::uint32_t value = 0;
    const auto [end, failed] = std::from_chars(text.data(), text.data() + text.size(), value);
    return failed == std::errc{} && end == text.data() + text.size() && value <= stop_after_most ? value : 0;
}

std::string keep_stop_after(std::uint32_t good_chips)
{
    std::string error;
    auto settings = load_app_settings(error);
    if (!settings)
        return error;
    settings->set(setting::stop_after, std::to_string(good_chips));
    return save_app_settings(*settings);
}

}  // namespace vnt::app
