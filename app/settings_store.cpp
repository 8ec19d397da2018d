/*
 * Writes the device database back and turns a failed save into a message in the job's language.
 */
#include "app/settings_store.h"

#include "core/database.h"
#include "core/globals.h"
#include "core/save_failure_text.h"
#include "engine/texts.h"

namespace vnt::app {
namespace {

constexpr bi_text settings_not_stored{"cannot store the settings in the device database: ",
                                      "无法将设置保存到器件数据库: "};

}  // namespace

std::optional<std::string> store_settings()
{
    // A zero length is taken to mean no database is loaded, so nothing is written.
    if (device_file_length() == 0)
        return std::nullopt;
    const auto failure = save_device_file();
    if (!failure)
        return std::nullopt;
    // The prefix and the reason text both follow the current language.
    return std::string(pick(settings_not_stored)) + save_failure_text(*failure, wusb.chinese());
}

}  // namespace vnt::app
