/*
 * Backs the options window and the SPI speed window. option_dialog reads the job block into an
 * option_view, writes each choice straight back, and copies the options into the header on close.
 * Read-twice is kept in a member and stored through the host setting. The SPI speed functions turn
 * a button into a clock code, store it in both the job block and the header, and return the
 * button's coloured four-line note.
 */
#include "app/models/option_dialogs.h"

#include <algorithm>

#include "app/models/setting_page.h"
#include "app/read_twice_option.h"

namespace vnt {
namespace {

struct speed_note_texts {
    log_colour colour;
    std::array<std::string_view, 4> en;
    std::array<std::string_view, 4> zh;
};

// Indexed by the spi_speed_button value, so the entries must stay in the order fast, normal, slow.
// The same index picks the clock code from spi_speed_codes.
constexpr std::array<speed_note_texts, 3> speed_notes{{
    {log_colour::info,
     {"1:spi program at the fastest speed", "2: manually adjust the reasonable speed",
      "3: Some chips are not suitable for program", "at the fastest time, please use caution"},
     {"1: SPI以最快速度烧录", "2: 手动调整合理的速度", "3: 有些芯片不适合最快", "速度烧录的，请慎用！ "}},
    {log_colour::ok,
     {"1: spi normal speed program,", "2: manual adjustment of reasonable speed,",
      "3: some chips are not suitable for the ", "fastest speed program appropriate deceleration"},
     {"1: SPI以正常速度烧录", "2: 手动调整合理的速度", "3: 有些芯片不适合最快", "速度烧录的适当降低速度"}},
    {log_colour::ng,
     {"1: The spi is program at a normal speed, ", "2: manually adjust a reasonable speed,",
      "3: some chips are not suitable for proper ", "deceleration of normal speed program"},
     {"1: SPI以最慢速度烧录", "2: 手动调整合理的速度", "3: 有些芯片不适合正常", "速度烧录的适当降低速度"}},
}};

// Writes both, so the header's default matches the job block after every click.
void store_spi_clock(wusb_def& job, fhead_def& head, std::uint16_t code)
{
    job.set_spi_clock(code);
    head.set_spi_clock(code);
}

}  // namespace

std::array<std::string_view, 3> id_error_items(bool chinese)
{
    if (chinese) {
        return {"总是询问", "终止操作", "继续操作"};
    }
    return {"Query", "Abort", "Conutinue"};
}

std::array<std::string_view, 2> erase_items(bool chinese)
{
    if (chinese) {
        return {"全片擦除", "非空擦除"};
    }
    return {"Chip Erase", "Non-Blank Erase"};
}

option_dialog::option_dialog(wusb_def& job, bool chinese)
    : job_(job), chinese_(chinese), read_twice_(app::stored_read_twice())
{
}

option_view option_dialog::view() const
{
    option_view v;
    v.sound = job_.sound_on() == 1;
    v.clear_buffer = job_.clear_buff() == 1;
    v.check_pins = job_.check_pins() == 1;
    v.check_id = job_.check_id() == 1;
    // The ID-error list is enabled exactly when Check ID is on.
    v.id_error_enabled = v.check_id;
    v.erase_and_id_enabled = job_.auto_steps()[step_erase] == 1;
    // Values above 2 leave id_error_item empty, and the list then keeps whatever text it showed.
    if (job_.id_fail_action() <= 2) {
        v.id_error_item = job_.id_fail_action();
    }
    v.erase_item = job_.erase_mode() == 1 ? 0 : 1;
    v.read_twice = read_twice_;
    return v;
}

std::string option_dialog::set_read_twice(bool on)
{
    read_twice_ = on;
    // The member changes even when storing fails, so view() shows the choice for this run; the
    // returned text says why it wasn't kept.
    return app::keep_read_twice(on);
}

void option_dialog::choose_id_error(std::string_view item)
{
    const auto items = id_error_items(chinese_);
    const auto found = std::ranges::find(items, item);
    if (found != items.end()) {
        job_.set_id_fail_action(static_cast<std::uint8_t>(found - items.begin()));
    }
}

void option_dialog::choose_erase(std::string_view item)
{
    // Matches the first item in either language, so a text of the other language still selects
    // whole-chip erase.
    job_.set_erase_mode(item == erase_items(false)[0] || item == erase_items(true)[0] ? 1 : 0);
}

void option_dialog::close(fhead_def& head) const
{
    head.set_offline_start(job_.offline_start());
    head.set_clear_buff(job_.clear_buff());
    head.set_sound_on(job_.sound_on());
    head.set_check_pins(job_.check_pins());
    head.set_check_id(job_.check_id());
    head.set_id_fail_action(job_.id_fail_action());
    head.set_erase_mode(job_.erase_mode());
}

spi_speed_button open_spi_speed(wusb_def& job, fhead_def& head)
{
    // spi_speed_position may rewrite an unknown code in the job block. Comparing with the code
    // from before tells whether the header needs the new code too.
    const std::uint16_t before = job.spi_clock();
    const std::size_t position = spi_speed_position(job);
    if (job.spi_clock() != before) {
        head.set_spi_clock(job.spi_clock());
    }
    return static_cast<spi_speed_button>(position);
}

spi_speed_note choose_spi_speed_button(wusb_def& job, fhead_def& head, spi_speed_button button, bool chinese)
{
    // The button's value (0 fast, 1 normal, 2 slow) indexes both spi_speed_codes and speed_notes.
    const auto index = static_cast<std::size_t>(button);
    store_spi_clock(job, head, spi_speed_codes[index]);
    const auto& note = speed_notes[index];
    return {note.colour, chinese ? note.zh : note.en};
}

}  // namespace vnt
