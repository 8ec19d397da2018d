/*
 * Models the device selection window over working copies of the database records. Opening copies
 * fhead, manuf and devi into sfhead, smanuf and sdevi, and filters, clicks and searches then
 * change only those copies and the name lists built from them. A search lists each maker that has
 * a matching device; fill_delay_ms later, poll() clicks the first of them so its matches are
 * listed. The search box stays disarmed for rearm_delay_ms and collects what is typed meanwhile.
 * confirm, cancel and close only record the result; take_working_selection and
 * app::apply_selection carry a confirmed choice over.
 */
#include "app/models/device_selection.h"

#include <algorithm>
#include <array>

#include "core/byte_text.h"
#include "core/database_lookup.h"
#include "core/device_text.h"
#include "core/globals.h"
#include "core/hex_text.h"
#include "core/text_convert.h"

namespace vnt {
namespace {

// Folds only ASCII capitals to lower case; every other byte, non-ASCII ones included, compares as
// it stands.
char folded(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// With `all` every device passes; any other filter compares its numeric value with the record's
// chip type, so spi_nand matches chip type 2.
bool matches_filter(const device_def& device, device_filter filter)
{
    return filter == device_filter::all || device.chip_type() == static_cast<std::uint8_t>(filter);
}

// The filter checked on opening: the current device's interface value.
device_filter filter_of_type(std::uint8_t chip_type)
{
    // Values 0 to 4 become the filter of the same number, so 0 gives `all` and 3 gives i2c_eeprom;
    // anything above 4, say 7, falls into mcu.
    return chip_type <= 4 ? static_cast<device_filter>(chip_type) : device_filter::mcu;
}

// Visits the working header's manufacturers in index order, stopping early at the first index for
// which working_manuf yields nothing.
template <typename Visit>
void for_each_working_manuf(Visit visit)
{
    for (std::uint32_t i = 0; i < sfhead.manuf_count(); ++i) {
        const auto maker = working_manuf(i);
        if (!maker) {
            return;
        }
        visit(maker->record);
    }
}

// Visits the maker's devices in database order until `visit` returns false.
template <typename Visit>
void for_each_device(const manuf_def& maker, Visit visit)
{
    // A missing record ends the walk just as a false from `visit` does; the index handed on is the
    // device's position within this maker.
    for (std::uint32_t i = 0; i < maker.device_count(); ++i) {
        const auto device = manuf_device(maker, i);
        if (!device || !visit(*device, i)) {
            return;
        }
    }
}

// Its record goes to sdevi and its index and file offset into the working header's selection; the
// manufacturer fields are left alone.
void make_working_device(const located<device_def>& device, std::uint32_t index)
{
    sdevi = device.record;
    sfhead.set_sel_device_index(index);
    sfhead.set_sel_device_offset(device.offset);
}

// Only the first 24 characters take part in a search; shorter text is used whole.
std::string search_key(std::string_view text) { return aA_str(text.substr(0, device_selection::search_field_width)); }

}  // namespace

std::string_view filter_caption(device_filter filter)
{
    // The index is the filter's numeric value, so this order must follow device_filter; at()
    // throws std::out_of_range for a value past mcu.
    static constexpr std::array<std::string_view, 6> captions{"ALL",        "SPI NOR FLASH", "SPI NAND FLASH",
                                                              "I2C EEPROM", "MicroWire",     "MCU/MPU"};
    return captions.at(static_cast<std::size_t>(filter));
}

bool maker_name_before(std::string_view a, std::string_view b)
{
    const auto by_folded = [](char x, char y) { return folded(x) < folded(y); };
    // Case is ignored first, so "abc" sorts before "ABD". Only names that are equal after folding
    // fall through to a byte comparison, so "Abc" comes before "abc" ('A' is 65, 'a' 97). Distinct
    // names therefore never tie.
    if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), by_folded)) {
        return true;
    }
    if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), by_folded)) {
        return false;
    }
    return a < b;
}

device_selection::device_selection(engine_clock& clock) : clock_(clock) {}

void device_selection::open()
{
    result_ = selection_result::closed;
    finished_ = false;
    searching_ = false;
    armed_ = false;
    search_waiting_ = false;
    rearm_at_.reset();
    fill_at_.reset();
    // Every later change works on these copies; the current records change only through
    // take_working_selection.
    sfhead = fhead;
    smanuf = manuf;
    sdevi = devi;

    clear_lists();
    search_text_ = field_text(devi.name());
    manufacturers_ = {field_text(manuf.name())};
    devices_ = {search_text_};
    highlighted_manuf_ = manufacturers_.front();
    highlighted_device_ = devices_.front();
    filter_ = filter_of_type(devi.chip_type());
    set_logo(manufacturers_.front());
    // Arming last means the first edit_search after opening searches at once.
    armed_ = true;
}

void device_selection::choose_filter(device_filter filter)
{
    searching_ = false;
    armed_ = false;
    search_waiting_ = false;
    // A filter ends any search and drops text waiting for the re-arm. A fill still due then finds
    // no highlighted maker and does nothing.
    search_text_.clear();
    clear_lists();
    filter_ = filter;

    std::optional<manuf_def> last;
    for_each_working_manuf([&](const manuf_def& maker) {
        last = maker;
        // A maker is listed when any of its devices matches, and the inner walk stops at the first
        // match. Under `all` a maker without devices is listed too, because `listed` starts true.
        bool listed = filter == device_filter::all;
        for_each_device(maker, [&](const located<device_def>& device, std::uint32_t) {
            listed = matches_filter(device.record, filter);
            return !listed;
        });
        if (listed) {
            add_manufacturer(field_text(maker.name()));
        }
    });
    // The device list shows the devices of the table's last manufacturer. The
    // working records stay as they were, so that confirming now keeps a
    // manufacturer and device that belong together.
    if (last) {
        for_each_device(*last, [&](const located<device_def>& device, std::uint32_t) {
            if (matches_filter(device.record, filter)) {
                devices_.push_back(field_text(device.record.name()));
            }
            return true;
        });
    }
    armed_ = true;
}

void device_selection::click_manufacturer(std::string_view name)
{
    // Names not in the list are ignored, so a maker hidden by the filter or search cannot be
    // picked.
    if (std::ranges::find(manufacturers_, name) == manufacturers_.end()) {
        return;
    }
    highlighted_manuf_ = std::string(name);
    // Snapshot taken before find_manuf_index_addr, so the working records can be put back below
    // when the maker has no devices.
    const fhead_def head_before = sfhead;
    const manuf_def maker_before = smanuf;
    const device_def device_before = sdevi;
    // A non-zero result returns with the highlight already moved and the device list untouched.
    if (find_manuf_index_addr(name) != 0) {
        return;
    }
    devices_.clear();
    highlighted_device_.reset();
    set_logo(name);
    if (smanuf.device_count() == 0) {
        // Its "first device" is some other manufacturer's record: keep the
        // previous working records rather than pair them up.
        sfhead = head_before;
        smanuf = maker_before;
        sdevi = device_before;
        return;
    }
    // During a search only this maker's matches are listed; otherwise every device that passes the
    // filter.
    if (searching_) {
        search_devices_of_working_manufacturer();
    } else {
        list_devices_of_working_manufacturer();
    }
}

void device_selection::list_devices_of_working_manufacturer()
{
    for_each_device(smanuf, [&](const located<device_def>& device, std::uint32_t index) {
        if (matches_filter(device.record, filter_)) {
            devices_.push_back(field_text(device.record.name()));
            // highlighted_device_ was reset by the caller, so the first passing device becomes
            // both highlighted and working; later ones are only listed.
            if (!highlighted_device_) {
                highlighted_device_ = devices_.back();
                make_working_device(device, index);
            }
        }
        return true;
    });
}

void device_selection::search_devices_of_working_manufacturer()
{
    const std::string key = search_key(search_text_);
    for_each_device(smanuf, [&](const located<device_def>& device, std::uint32_t index) {
        if (manuf_Search(device.record, key) != 0) {
            devices_.push_back(field_text(device.record.name()));
            // Unlike the plain listing, each match takes over the highlight and the working
            // record, so the last match in database order ends up selected.
            highlighted_device_ = devices_.back();
            make_working_device(device, index);
        }
        return true;
    });
}

void device_selection::click_device(std::string_view name)
{
    if (std::ranges::find(devices_, name) == devices_.end()) {
        return;
    }
    highlighted_device_ = std::string(name);
    // Without a highlighted maker the name is only highlighted and the working device stays as it
    // was.
    if (highlighted_manuf_) {
        find_device_index_addr(name);
    }
}

void device_selection::double_click_device(std::string_view name)
{
    click_device(name);
    // confirm() runs even when click_device ignored an unlisted name, confirming whatever the
    // working records hold.
    confirm();
}

void device_selection::edit_search(std::string_view text)
{
    search_text_ = std::string(text);
    if (armed_) {
        run_search();
        return;
    }
    // Typed while a search holds the box: each key moves the re-arm on, and
    // the search then runs once for the whole text.
    search_waiting_ = true;
    // Example: a search at t disarms until t+1000. Keys at t+300 and t+600 move the re-arm to
    // t+1600, and poll() then searches once for the full text.
    rearm_at_ = clock_.now_ms() + rearm_delay_ms;
}

void device_selection::run_search()
{
    searching_ = true;
    // A search spans every interface, so the filter goes back to `all` and both lists are rebuilt
    // from the whole table.
    filter_ = device_filter::all;
    clear_lists();
    const std::string key = search_key(search_text_);
    for_each_working_manuf([&](const manuf_def& maker) {
        for_each_device(maker, [&](const located<device_def>& device, std::uint32_t) {
            if (manuf_Search(device.record, key) == 0) {
                return true;
            }
            // Only a maker's first matching device is taken, because returning false ends its
            // walk. The device list therefore holds one entry per matching maker, in table order.
            const std::string maker_name = field_text(maker.name());
            add_manufacturer(maker_name);
            devices_.push_back(field_text(device.record.name()));
            // The highlight goes to the alphabetically first maker found so far, and each match
            // pushes the fill 100 ms on. Matches in Winbond then GigaDevice leave GigaDevice
            // highlighted, and poll() later clicks it to list all its matches.
            highlighted_manuf_ = manufacturers_.front();
            find_manuf_index_addr(maker_name);
            fill_at_ = clock_.now_ms() + fill_delay_ms;
            return false;
        });
    });
    // The box is disarmed even when nothing matched; edit_search collects text until poll()
    // re-arms it.
    armed_ = false;
    rearm_at_ = clock_.now_ms() + rearm_delay_ms;
}

void device_selection::poll()
{
    const std::uint64_t now = clock_.now_ms();
    // The fill runs before the re-arm, so the finished search's maker is clicked on its own lists
    // before a waiting search clears them.
    if (fill_at_ && now >= *fill_at_) {
        fill_at_.reset();
        if (highlighted_manuf_) {
            click_manufacturer(*highlighted_manuf_);
        }
    }
    if (rearm_at_ && now >= *rearm_at_) {
        rearm_at_.reset();
        armed_ = true;
        if (search_waiting_) {
            search_waiting_ = false;
            run_search();
        }
    }
}

std::optional<std::uint64_t> device_selection::next_due_ms() const
{
    // The earlier of the two deadlines; nullopt means nothing is pending and poll() need not be
    // scheduled.
    if (fill_at_ && rearm_at_) {
        return std::min(*fill_at_, *rearm_at_);
    }
    return fill_at_ ? fill_at_ : rearm_at_;
}

void device_selection::confirm()
{
    result_ = selection_result::confirmed;
    finished_ = true;
}

void device_selection::cancel()
{
    result_ = selection_result::cancelled;
    finished_ = true;
}

void device_selection::close()
{
    result_ = selection_result::closed;
    finished_ = true;
}

void take_working_selection()
{
    fhead = sfhead;
    // The header also goes over the first bytes of device_buff, which must be at least as long as
    // the header's bytes.
    std::ranges::copy(sfhead.bytes(), device_buff.begin());
    manuf = smanuf;
    devi = sdevi;
}

device_facts device_selection::facts() const
{
    // The counters and selected indexes come from the working header, so they follow the browsing
    // rather than the current chip.
    return {std::to_string(sdevi.pin_count()),
            ret_device_volt(sdevi.volt()),
            decToHex(sdevi.chip_id()),
            sfhead.manuf_count(),
            sfhead.device_count(),
            sfhead.sel_manuf_index(),
            sfhead.sel_device_index()};
}

void device_selection::set_logo(std::string_view maker)
{
    // The name is kept with the logo so the badge and the picture always belong to the same maker.
    logo_ = maker_logo_for(maker);
    logo_maker_ = std::string(maker);
}

void device_selection::clear_lists()
{
    manufacturers_.clear();
    devices_.clear();
    highlighted_manuf_.reset();
    highlighted_device_.reset();
}

void device_selection::add_manufacturer(const std::string& name)
{
    // upper_bound keeps the list sorted; a name equal to one already listed goes in after it
    // rather than being merged.
    manufacturers_.insert(std::ranges::upper_bound(manufacturers_, name, maker_name_before), name);
}

namespace app {

device_view apply_selection(selection_result result)
{
    // Only a confirmed result hands the working header's indexes and offsets, the maker's name and
    // the device record to choose_device.
    if (result != selection_result::confirmed) {
        return keep_device();
    }
    return choose_device({sfhead.sel_manuf_index(), sfhead.sel_manuf_offset(), sfhead.sel_device_index(),
                          sfhead.sel_device_offset(), field_text(smanuf.name()), sdevi});
}

}  // namespace app
}  // namespace vnt
