/*
 * Packages chip detection as exchange jobs. The outer lambda does the link work on the helper, and
 * the lambda it returns carries the result to `show` on the front end's thread.
 */
#include "app/chip_detection.h"

#include <algorithm>
#include <utility>

namespace vnt::app {
namespace {

// The catalogue entries of detected records, in the order detected.
std::vector<device_entry> entries_of(const std::vector<detected_device>& detected)
{
    std::vector<device_entry> entries;
    // The database list is built once per call. Detected records whose offset has no entry are
    // dropped.
    const std::vector<device_entry> database = database_devices();
    for (const detected_device& found : detected) {
        const auto entry = std::ranges::find(database, found.device_offset, &device_entry::device_offset);
        if (entry != database.end())
            entries.push_back(*entry);
    }
    return entries;
}

}  // namespace

exchange_job detection_opening_job(std::function<void(const detect_opening&)> show)
{
    return [show = std::move(show)]() -> exchange_result {
        return [show, opening = devect_device_opening()] { show(opening); };
    };
}

exchange_job chip_detection_job(engine_clock& clock, std::function<void(const chip_detection&)> show)
{
    // `clock` is captured by reference, so it must outlive the job.
    return [&clock, show = std::move(show)]() -> exchange_result {
        return [show, found = devect_device(clock)] { show({found.status, found.id, entries_of(found.devices)}); };
    };
}

}  // namespace vnt::app
