#include "app/unprotect_choice.h"

#include "app/settings_file.h"
#include "core/app_dir.h"
#include "core/globals.h"
#include "core/save_failure_text.h"
#include "engine/texts.h"

namespace vnt::app {
namespace {

constexpr char on_value[] = "1";
constexpr bi_text not_kept{"cannot write the settings file ", "无法写入设置文件 "};
constexpr bi_text title{"The chip is write-protected", "芯片写保护"};
constexpr bi_text question_text{"Remove the protection and go on?", "解除写保护并继续？"};

std::filesystem::path settings_path() { return app_dir() / settings_file_relative; }

}  // namespace

bool unprotect_without_asking()
{
    std::string error;
    const auto settings = load_settings(settings_path(), error);
    return settings && settings->get(unprotect_setting) == on_value;
}

std::string keep_unprotect_without_asking(bool on)
{
    std::string error;
    auto settings = load_settings(settings_path(), error);
    if (!settings)
        return error;
    settings->set(unprotect_setting, on ? on_value : "0");
    if (const auto failure = save_settings(*settings, settings_path()))
        return std::string(pick(not_kept)) + save_failure_text(*failure, wusb.chinese());
    return {};
}

unprotect_box unprotect_question_box(const unprotect_question& question, bool chinese)
{
    return {std::string(title.text(chinese)), std::string(title.text(chinese)) + ": " + question.protect_bits + "\n" +
                                                  question.range_words + "\n\n" +
                                                  std::string(question_text.text(chinese))};
}

}  // namespace vnt::app
