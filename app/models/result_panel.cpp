/*
 * Turns run start and end events into a kept verdict and renders it as a word, colour, reason text
 * and spoken sentence in English or Chinese. run_started clears the previous outcome, run_ended
 * records the new one, and view only reads the state, so it may be called at any time.
 */
#include "app/models/result_panel.h"

#include <utility>

#include "core/bi_text.h"

namespace vnt {
namespace {

constexpr bi_text running_word{"RUNNING", "烧录中"};
constexpr bi_text pass_word{"PASS", "合格"};
constexpr bi_text fail_word{"FAIL", "不合格"};
constexpr bi_text no_reason{"no reason given", "未给出原因"};

// The separator goes only between lines: an empty vector gives "", and a single line comes back
// alone.
std::string joined(const std::vector<std::string>& lines, std::string_view between)
{
    std::string text;
    for (const auto& line : lines)
        text += (text.empty() ? "" : std::string(between)) + line;
    return text;
}

}  // namespace

void result_panel::run_started()
{
    verdict_ = chip_verdict::running;
    reasons_.clear();
}

void result_panel::run_ended(std::uint32_t result, std::vector<std::string> reasons)
{
    verdict_ = result == 0 ? chip_verdict::pass : chip_verdict::fail;
    // Reasons for a passing run are dropped, so a PASS never shows a reason.
    reasons_ = result == 0 ? std::vector<std::string>{} : std::move(reasons);
}

result_view result_panel::view(bool chinese) const
{
    result_view shown;
    switch (verdict_) {
    case chip_verdict::none: return shown;
    case chip_verdict::running: shown.word = running_word.text(chinese); break;
    case chip_verdict::pass:
        shown.word = pass_word.text(chinese);
        shown.colour = log_colour::ok;
        break;
    case chip_verdict::fail: {
        shown.word = fail_word.text(chinese);
        shown.colour = log_colour::ng;
        // A failure without reasons still gets one line, so FAIL always has a reason and a spoken
        // explanation.
        const auto reasons =
            reasons_.empty() ? std::vector<std::string>{std::string(no_reason.text(chinese))} : reasons_;
        shown.reason = joined(reasons, "\n");
        shown.spoken = shown.word + ": " + joined(reasons, "; ");
        return shown;
    }
    }
    shown.spoken = shown.word;
    return shown;
}

}  // namespace vnt
