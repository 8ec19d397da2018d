/*
 * Builds one production record from the job block, the host's last automatic image and the
 * programmer's identity, then appends it to the production log in the folder that the settings
 * file names. If the settings file cannot be read or the append fails, the result is a red line in
 * the job's language. A written record returns nothing.
 */
#include "app/production_run.h"

#include <algorithm>
#include <ctime>
#include <string>

#include "app/production_log.h"
#include "app/settings_file.h"
#include "core/app_dir.h"
#include "core/byte_text.h"

namespace vnt::app {

std::optional<log_line> log_automatic_run(const engine_host& host, std::uint32_t result,
                                          const programmer_identity& programmer)
{
    const job_view records = host.job();
    const std::time_t now = std::time(nullptr);
    production_record record;
    localtime_r(&now, &record.local_time);
    record.device = field_text(records.device.name());
    record.result = result;
    record.image = host.last_auto_image();
    record.serial_enabled = records.job.sn_enable() == 1;
    // Only the first sn_size bytes of the serial data count, and never more than 16; for example,
    // an sn_size of 20 gives 16 bytes.
    record.serial_start =
        serial_start_text(records.job.sn_data().first(std::min<std::size_t>(records.job.sn_size(), 16)));
    record.serial_step = records.job.sn_step();
    record.firmware_version = programmer.firmware_version;
    record.programmer = programmer.id;
    std::string error;
    // When loading fails, the error string already holds the reason, so the append is skipped and
    // the red line follows.
    if (const auto settings = load_settings(app_dir() / settings_file_relative, error)) {
        const production_log production(settings->folder(setting::production_log_folder, app_dir()));
        if (const auto why = production.append(record))
            error = *why;
    }
    if (error.empty())
        return std::nullopt;
    return log_line{log_colour::ng,
                    (records.job.chinese() ? "生产记录写入失败: " : "Production log not written: ") + error};
}

}  // namespace vnt::app
