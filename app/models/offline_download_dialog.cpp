/*
 * Models the offline download window over the shared job block. open() seeds the stand-alone steps
 * and the control bytes, view() reads the block back into display fields, and each choose/set call
 * writes the block at once. close() clears the control bytes and copies the erase and start modes
 * into the header. Between started() and the worker's finish, status_pass() turns pending, result
 * and progress into status text, a sound code and a bar value.
 */
#include "app/models/offline_download_dialog.h"

#include <algorithm>

#include "app/models/option_dialogs.h"
#include "core/byte_text.h"
#include "core/decimal_text.h"
#include "core/hex_text.h"
#include "core/sound.h"
#include "engine/message_list.h"
#include "engine/offline_button.h"
#include "engine/texts.h"

namespace vnt {
namespace {

// Length passed to cut_to_chars for the "TIME: n" part, before the outcome text is appended.
constexpr std::size_t time_text_chars = 13;

struct step_line {
    std::size_t offset;
    bi_text text;
};

// Stand-alone steps (bytes 261-265) and the security registers (177).
constexpr std::array<step_line, 6> step_lines{{
    {261, {"Erase", "擦除"}},
    {262, {"Blank", "查空"}},
    {263, {"Program", "编程"}},
    {264, {"Verify", "校验"}},
    {265, {"WritConfig", "写配置"}},
    {177, {"WritSecurityReg", "写安全寄存器"}},
}};

constexpr bi_text time_prefix{"TIME: ", "用时: "};
constexpr bi_text download_ok{" Sec    DownLoad file = OK! ", "秒    下载文件 = 成功! "};
constexpr bi_text download_fail{" Sec    DownLoad file = Fail! ", "秒    下载文件 = 失败! "};
constexpr bi_text downloading{"download file Now..", "正在下载用户文件.."};

// Control-mode item positions: test equipment, pin sensing, button.
constexpr std::array<std::uint8_t, 3> control_codes{control_test_equipment, control_pin_sensing, control_button};

}  // namespace

std::array<std::string_view, 3> control_mode_items(bool chinese)
{
    if (chinese) {
        return {"机台_控制", "检测引脚控制", "按键控制"};
    }
    return {"ISP_ATE_Control", "CheckPinsControl", "ButtonControl"};
}

offline_download_dialog::offline_download_dialog(wusb_def& job, bool chinese) : job_(job), chinese_(chinese) {}

void offline_download_dialog::open()
{
    running_ = false;
    job_.set_offline_ate(0);
    // The stand-alone steps are overwritten with the automatic ones each time the window opens.
    std::ranges::copy(job_.auto_steps(), job_.offline_steps().begin());
    apply_control_mode(job_, job_.offline_start());
}

offline_download_view offline_download_dialog::view() const
{
    offline_download_view v;
    for (const auto& step : step_lines) {
        if (job_.u8(step.offset) == 1) {
            v.steps.push_back(chinese_ ? step.text.zh : step.text.en);
        }
    }
    // Only the stand-alone Erase step enables the erase list; view() never reads the automatic
    // Erase step.
    v.erase_enabled = job_.offline_steps()[step_erase] == 1;
    // Erase mode 1 shows item 0 ("Chip Erase"); any other value shows item 1.
    v.erase_item = job_.erase_mode() == 1 ? 0 : 1;
    const auto control = std::ranges::find(control_codes, job_.offline_start());
    // A start code that is not in control_codes shows item 1, the same pin-sensing fallback that
    // choose_control_mode uses for unknown texts.
    v.control_item = control == control_codes.end() ? 1 : static_cast<std::size_t>(control - control_codes.begin());
    v.check_id_enabled = job_.chip_type() == chip_spi_nor;
    v.check_id = job_.check_id() == 1;
    v.buzzer = job_.sound_on() == 1;
    v.manufacturer = field_text(job_.manuf_name());
    v.type = field_text(job_.device_name());
    v.checksum = decToHex(job_.flash_sum());
    return v;
}

void offline_download_dialog::choose_control_mode(std::string_view item)
{
    const auto items = control_mode_items(chinese_);
    const auto found = std::ranges::find(items, item);
    // Only the current language's items are searched, so a text in the other language also falls
    // to pin sensing.
    const std::uint8_t code = found == items.end() ? std::uint8_t{control_pin_sensing}
                                                   : control_codes[static_cast<std::size_t>(found - items.begin())];
    apply_control_mode(job_, code);
}

void offline_download_dialog::choose_erase(std::string_view item)
{
    const auto items = erase_items(chinese_);
    // Only the current language's first item sets mode 1; option_dialog::choose_erase accepts the
    // first item of either language.
    job_.set_erase_mode(item == items[0] ? 1 : 0);
}

std::optional<std::string> offline_download_dialog::after_serial_numbers() const
{
    if (job_.sn_enable() != 1) {
        return std::nullopt;
    }
    return "Serial Num = Enable ";
}

offline_status_update offline_download_dialog::status_pass(const offline_status_inputs& in)
{
    offline_status_update out;
    // Once started() has run, pending 0 means the worker is done. The outcome is reported once,
    // then running_ is cleared so later passes skip it.
    if (running_ && in.pending == 0) {
        const bool passed = in.result == 0;
        const std::string time =
            std::string(chinese_ ? time_prefix.zh : time_prefix.en) + seconds_text(in.elapsed_seconds);
        const bi_text& outcome = passed ? download_ok : download_fail;
        out.status = std::string(cut_to_chars(time, time_text_chars)) + std::string(chinese_ ? outcome.zh : outcome.en);
        out.sound = passed ? sound_ok : sound_fail;
        running_ = false;
    }
    // The bar changes only when the worker's value changes, and values over 100 show as 99 (150
    // becomes 99). The percent text is set only while pending, so the finish text from this same
    // pass stands.
    if (worker_progress_ != in.progress) {
        worker_progress_ = in.progress;
        const std::uint32_t value = in.progress > 100 ? 99 : in.progress;
        if (in.pending != 0) {
            out.status = std::string(chinese_ ? downloading.zh : downloading.en) + std::to_string(value) + "% ";
        }
        bar_ = value;
        out.bar = value;
    }
    return out;
}

void offline_download_dialog::close(fhead_def& head)
{
    // The ATE and trigger bytes go back to 0 before the header takes the erase and start modes
    // from the job block.
    job_.set_offline_ate(0);
    job_.set_offline_trigger(0);
    head.set_erase_mode(job_.erase_mode());
    head.set_offline_start(job_.offline_start());
}

}  // namespace vnt
