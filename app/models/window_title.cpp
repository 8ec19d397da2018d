/*
 * Builds the main window's title from the product name and version, adding the lock mark and the
 * loaded job's name and checksum only while locked.
 */
#include "app/models/window_title.h"

#include <filesystem>

#include "app/data_file_fields.h"
#include "app/models/captions.h"
#include "app/models/main_window_controls.h"

namespace vnt::app {
namespace {

constexpr bi_text locked_mark{"Locked for Production", "生产锁定"};
constexpr std::string_view part_separator = " - ";

// The name and checksum of what the buffer holds; empty for a blank buffer.
std::string job_of(const image_origin& origin, const std::function<std::string()>& buffer_sum, bool chinese)
{
    // A blank buffer gives an empty string, so the title then ends after the lock mark.
    if (!origin.holds_data())
        return {};
    const auto sum_with = [chinese](main_control caption, const std::string& sum) {
        return std::string(caption_of(caption, chinese)) + " " + sum;
    };
    // Only a file as loaded shows its own checksum; every other case falls through to the buffer
    // checksum, and buffer_sum is called only there.
    if (origin.source == image_source::file && !origin.edited)
        return std::filesystem::path(origin.file).filename().string() + "  " +
               sum_with(main_control::data_file_sum, origin.file_sum_text);
    std::string shown = data_file_shown(origin, chinese).data_file;
    // Only a file's shown name is cut to its last path part; other sources keep the text
    // data_file_shown gives.
    if (origin.source == image_source::file)
        shown = std::filesystem::path(shown).filename().string();
    return shown + "  " + sum_with(main_control::data_buffer_sum, buffer_sum());
}

}  // namespace

std::string main_window_title(bool locked, const image_origin& origin, const std::function<std::string()>& buffer_sum,
                              bool chinese)
{
    std::string title = std::string(product_name) + std::string(product_version);
    if (!locked)
        return title;
    title += std::string(part_separator) + std::string(locked_mark.text(chinese));
    // Example: locked with an unedited a/b.bin gives product and version, " - ", the lock mark, "
    // - b.bin  ", then the file-checksum caption and its sum.
    if (const std::string job = job_of(origin, buffer_sum, chinese); !job.empty())
        title += std::string(part_separator) + job;
    return title;
}

}  // namespace vnt::app
