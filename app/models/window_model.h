// What the main window's parts show besides the records themselves: the chip
// made current, the items on offer and the connection. Whoever changes the
// records (a dialog, a project, the window) says what changed here, and the
// model tells every part that subscribed; no part is refreshed by name.
#pragma once

#include "app/availability.h"
#include "app/change_signal.h"
#include "app/device_change.h"
#include "app/models/programmer_choice.h"

namespace vnt::app {

class engine_host;

enum class window_change {
    data_file,     // the data-file name and file checksum
    buffer_sum,    // the buffer checksum
    data_fields,   // both of the above
    setting_page,  // the lists of the Setting page
    availability,  // availability(): which operations and items are offered
    job_items,     // the Auto items and areas as the job block holds them
    whole_window,  // a project was opened: everything the job block holds
    device,        // device(): a chip was made current
    language,      // the captions' language
    connection,    // connected(): told at every display pass
};

class window_model {
public:
    explicit window_model(engine_host& host) : host_(host), programmers_(host) {}

    engine_host& host() const { return host_; }
    programmer_choice& programmers() { return programmers_; }
    const programmer_choice& programmers() const { return programmers_; }
    void subscribe(change_signal<window_change>::handler handler) { changes_.subscribe(std::move(handler)); }

    // Tells the parts that `what` changed. A new item set (availability,
    // from the chip's defaults) or an opened project (whole_window, from the
    // loaded job block) computes the items first; while a command holds the
    // job block they stay as shown.
    void changed(window_change what);

    // A chip made current (start-up, selection dialog, project file); an
    // applied change with items tells availability as well.
    void show_device(const device_view& view);
    const device_view& device() const { return device_; }
    const operation_availability& availability() const { return availability_; }

    void connection_seen(bool connected);
    bool connected() const { return connected_; }

    // `LanguageSelectDisp` of the job header.
    bool chinese_captions() const;

private:
    bool compute_items(item_source source);

    engine_host& host_;
    programmer_choice programmers_;
    change_signal<window_change> changes_;
    device_view device_;
    operation_availability availability_{};
    bool connected_ = false;
};

}  // namespace vnt::app
