/*
 * Locates the settings file under the application directory and wraps its load and save so that
 * failures come back as text in the current language. Both stored_setting and keep_setting read
 * the whole file. keep_setting then changes one key and writes everything back, so a failed read
 * stops the write.
 */
#include "app/app_settings.h"

#include "core/app_dir.h"
#include "core/globals.h"
#include "core/save_failure_text.h"
#include "engine/texts.h"

namespace vnt::app {
namespace {

constexpr bi_text settings_not_written{"cannot write the settings file ", "无法写入设置文件 "};

}  // namespace

std::filesystem::path settings_path() { return app_dir() / settings_file_relative; }

std::optional<settings_file> load_app_settings(std::string& error) { return load_settings(settings_path(), error); }

std::string save_app_settings(const settings_file& settings)
{
    // save_settings signals a failure through a non-empty optional; wusb.chinese() picks the
    // language of its text.
    if (const auto failure = save_settings(settings, settings_path()))
        return std::string(pick(settings_not_written)) + save_failure_text(*failure, wusb.chinese());
    return {};
}

std::string stored_setting(std::string_view key)
{
    std::string error;
    const auto settings = load_app_settings(error);
    // An unreadable file gives the value a default-constructed settings_file holds for the key.
    return settings ? settings->get(key) : settings_file().get(key);
}

std::string keep_setting(std::string_view key, std::string_view value)
{
    std::string error;
    auto settings = load_app_settings(error);
    // Writing is refused here, so a file that cannot be read is not overwritten with one key.
    if (!settings)
        return error;
    settings->set(key, value);
    return save_app_settings(*settings);
}

}  // namespace vnt::app
