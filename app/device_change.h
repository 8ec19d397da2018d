// Making a chip current: at start-up, after the selection dialog and when a
// project is opened. Each entry point runs the whole change in its order and
// returns what the window shows; the command line uses the same routines.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/availability.h"
#include "app/device_catalog.h"
#include "core/log_line.h"
#include "features/programming_area.h"

namespace vnt::app {

struct chip_panel {
    std::string manufacturer;
    std::string type_name;
    std::string package;
    std::string size;
    std::string work_volt;
};

struct device_view {
    // False when a data file failed to load: `log` then holds its message,
    // `failed_file` its path, and the change stopped there.
    bool applied = false;
    log_lines log;  // replaces the window's log
    std::filesystem::path failed_file;
    chip_panel panel;
    std::optional<operation_availability> availability;  // nothing: the controls stay as they are
    programming_area_view area;
    std::optional<std::vector<std::string_view>> spi_io_items;  // nothing: the list stays as it is
    bool nand_options = false;                                  // NAND options button shown and menu entry enabled
    bool i2c_layout = false;  // Program and Verify take the places of Erase and Blank Check
    std::string buffer_sum_text;
};

struct startup_view {
    bool database_loaded = false;  // false: nothing else was done
    device_view device;
};

// The start-up with the application directory recorded: database, the
// remembered chip's files, job block, availability, image buffer. The
// worker is started by the caller once `device.applied` is true.
startup_view start_up();

// The operator confirmed `entry` in the selection dialog (or named it):
// the image buffer is blanked and holds nothing (image_origin.h).
device_view choose_device(const device_entry& entry);

// The selection dialog was cancelled or closed: the chip stays and the job
// is sent again; the image buffer keeps what it holds, so an unsaved chip
// read or unsaved edits survive a look at the device list.
device_view keep_device();

struct project_view {
    bool loaded = false;  // false: nothing changed, `device.log` says why
    device_view device;
};

// Opens a project file: its chip, job block and image become current, with
// the project as the image's origin; the Auto-page items come from the
// loaded job block.
project_view open_project_file(const std::filesystem::path& path);

}  // namespace vnt::app
