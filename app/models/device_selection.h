// The device selection window without its widgets. It works on the working
// copies `sfhead`, `smanuf` and `sdevi` of the loaded database, which a
// search or a click changes; after a confirmation the session copies them
// over the current records (take_working_selection). The window shows the two lists, the highlighted entries,
// the facts and counters and the logo the model holds, and calls poll() when
// next_due_ms() comes (the search box's re-arm and the device-list fill).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/device_change.h"
#include "app/models/maker_logo.h"
#include "engine/engine_clock.h"

namespace vnt {

// The interface filters: "ALL", then the device records' interface values.
enum class device_filter : std::uint8_t {
    all = 0,
    spi_nor = 1,
    spi_nand = 2,
    i2c_eeprom = 3,
    microwire = 4,
    mcu = 5,
};

// The filter captions, the same in both languages.
std::string_view filter_caption(device_filter filter);

// The manufacturer list's order: letters compared without case, ties by
// bytes. The window's sorted list and the model use this one comparison.
bool maker_name_before(std::string_view a, std::string_view b);

// How the window ended (`devSelButton`).
enum class selection_result : std::uint8_t { closed = 0, confirmed = 1, cancelled = 2 };

struct device_facts {
    std::string pins_mode;  // the device's pin count as a number
    std::string voltage;    // "3.3", ...
    std::string device_id;  // "00EF 4017"
    std::uint32_t manuf_total = 0;
    std::uint32_t device_total = 0;
    std::uint32_t manuf_index = 0;
    std::uint32_t device_index = 0;
};

class device_selection {
public:
    static constexpr std::uint64_t rearm_delay_ms = 1000;
    static constexpr std::uint64_t fill_delay_ms = 100;
    static constexpr std::size_t search_field_width = 24;

    explicit device_selection(engine_clock& clock);

    // Opening: takes the current records as working copies and shows just the
    // current manufacturer and device, with the filter of the device's type.
    void open();

    void choose_filter(device_filter filter);
    // A click on a listed name (also how the fill after a search runs).
    void click_manufacturer(std::string_view name);
    void click_device(std::string_view name);
    // A double click on a device selects it and confirms.
    void double_click_device(std::string_view name);
    // Every change of the search box's text. A search disarms the box for
    // rearm_delay_ms; a change meanwhile moves the re-arm on, and the search
    // then runs for the text as it stands.
    void edit_search(std::string_view text);

    // How the window ends; none of them changes the current records.
    void confirm();
    void cancel();
    void close();

    // Runs what is due on the clock; next_due_ms() is when to call it again.
    void poll();
    std::optional<std::uint64_t> next_due_ms() const;

    const std::vector<std::string>& manufacturers() const { return manufacturers_; }  // sorted
    const std::vector<std::string>& devices() const { return devices_; }              // database order
    const std::optional<std::string>& highlighted_manufacturer() const { return highlighted_manuf_; }
    const std::optional<std::string>& highlighted_device() const { return highlighted_device_; }
    const std::string& search_text() const { return search_text_; }
    device_filter filter() const { return filter_; }
    bool searching() const { return searching_; }  // `ISfind`
    bool search_armed() const { return armed_; }   // `DevSelupPower`
    selection_result result() const { return result_; }
    bool finished() const { return finished_; }

    device_facts facts() const;
    // The logo of the manufacturer the device list belongs to.
    maker_logo logo() const { return logo_; }
    // The name that logo belongs to; the window draws its badge from it.
    const std::string& logo_maker() const { return logo_maker_; }

private:
    void set_logo(std::string_view maker);
    void clear_lists();
    void add_manufacturer(const std::string& name);
    void list_devices_of_working_manufacturer();
    void search_devices_of_working_manufacturer();
    void run_search();

    engine_clock& clock_;
    std::vector<std::string> manufacturers_;
    std::vector<std::string> devices_;
    std::optional<std::string> highlighted_manuf_;
    std::optional<std::string> highlighted_device_;
    std::string search_text_;
    device_filter filter_ = device_filter::all;
    bool searching_ = false;
    bool armed_ = false;
    bool search_waiting_ = false;  // text typed while disarmed, searched at the re-arm
    selection_result result_ = selection_result::closed;
    bool finished_ = false;
    maker_logo logo_;
    std::string logo_maker_;
    std::optional<std::uint64_t> rearm_at_;
    std::optional<std::uint64_t> fill_at_;
};

// Makes the working copies current: `fhead` (also at the start of
// `device_buff`, so that the database file keeps the choice), `manuf`, `devi`.
void take_working_selection();

namespace app {

// The device change after the window has ended: a confirmed working
// selection becomes current (choose_device); after Cancel or the close box
// the chip stays (keep_device).
device_view apply_selection(selection_result result);

}  // namespace app
}  // namespace vnt
