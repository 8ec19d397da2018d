// The offline download window without its widgets: what it shows when it
// opens, the choices that land in the job block at once, the header defaults
// written on closing, and the 20 ms status pass while a download runs. The
// Down Load button's checks and hand-off are the engine's
// (start_offline_download); the window reports their outcome to started().
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/db_records.h"
#include "core/wusb.h"

namespace vnt {

inline constexpr std::uint32_t offline_status_tick_ms = 20;
// The title of the register editor the Config button opens.
inline constexpr std::string_view offline_config_title = "device Config ";

// Control-mode items: test equipment, pin sensing, button.
std::array<std::string_view, 3> control_mode_items(bool chinese);

struct offline_download_view {
    std::vector<std::string_view> steps;  // one line per stand-alone step that is on
    bool erase_enabled = false;
    std::size_t erase_item = 0;     // of erase_items()
    std::size_t control_item = 0;   // of control_mode_items()
    bool check_id_enabled = false;  // the ID box and the Config button
    bool check_id = false;
    bool buzzer = false;
    std::string manufacturer;
    std::string type;
    std::string checksum;  // "0000 0000"
};

// What the 20 ms pass changes; nothing set means nothing to do.
struct offline_status_update {
    std::optional<std::string> status;
    std::optional<int> sound;  // spk code
    std::optional<std::uint32_t> bar;
};

struct offline_status_inputs {
    std::uint32_t pending = 0;   // the code still running, 0 when over
    std::uint32_t result = 0;    // the worker's result once over
    std::uint32_t progress = 0;  // the worker's progress value
    double elapsed_seconds = 0;  // `Get_time_end`
};

class offline_download_dialog {
public:
    offline_download_dialog(wusb_def& job, bool chinese);

    // Opening: stand-alone steps from the automatic ones, control bytes from the mode.
    void open();
    offline_download_view view() const;

    void set_check_id(bool on) { job_.set_check_id(on ? 1 : 0); }
    void set_buzzer(bool on) { job_.set_sound_on(on ? 1 : 0); }
    // Item texts of the current language; the control mode's other texts count as pin sensing.
    void choose_control_mode(std::string_view item);
    void choose_erase(std::string_view item);

    // The status line after the serial-number window closed; nothing while
    // serial numbers are off.
    std::optional<std::string> after_serial_numbers() const;

    // The Down Load button handed code 10 over: the status pass follows it.
    void started() { running_ = true; }
    bool running() const { return running_; }

    offline_status_update status_pass(const offline_status_inputs& in);

    // Closing: the control bytes back to 0, the choices into the header.
    void close(fhead_def& head);

private:
    wusb_def& job_;
    bool chinese_;
    bool running_ = false;
    std::uint32_t bar_ = 0;              // what the bar shows: the worker's value, at most 99 past 100
    std::uint32_t worker_progress_ = 0;  // the worker's value the bar last took
};

}  // namespace vnt
