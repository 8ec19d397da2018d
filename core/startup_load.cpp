#include "core/startup_load.h"

#include <algorithm>

#include "core/app_dir.h"
#include "core/database.h"
#include "core/device_record_check.h"
#include "core/file_replacement.h"
#include "core/globals.h"
#include "core/job_fill.h"
#include "core/load_messages.h"

namespace vnt {
namespace {

log_lines failure(const bi_text& message)
{
    return {{log_colour::ng, std::string(message.text(fhead.language() != 0))}};
}

}  // namespace

log_lines load_startup_state()
{
    fhead.clear();
    device_buff.fill(0);
    remove_stray_save_files(app_file_path(device_file_relative));
    if (LoadDeviceFile() == 0) {
        // The language is kept in the database, so it is not known yet.
        return {{log_colour::ng, std::string(device_file_load_error.en)},
                {log_colour::ng, std::string(device_file_load_error.zh)}};
    }
    // The stored selection is applied like a chosen one, and refused alike.
    if (const auto problem = device_record_problem(devi)) {
        return {{log_colour::ng, problem->text(fhead.language() != 0)}};
    }
    if (LoadAppFile() == 0) {
        return failure(app_file_load_error);
    }
    if (LoadMainCoreFile() == 0) {
        return failure(main_core_load_error);
    }
    if (devi.config_count() != 0) {
        if (LoadConfigFile() == 0) {
            return failure(config_file_load_error);
        }
        std::ranges::copy(devi.cfg_default(), wusb.cfg_bytes().begin());
    }
    fhead_devive_manuf_to_wusb();
    clear_image_buffer();
    return {};
}

}  // namespace vnt
