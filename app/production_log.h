// The production log: one CSV line (RFC 4180 quoting, UTF-8) for every
// automatic run, single or in mass production, of the window or the command
// line, so that operators and quality staff can trace each chip. Lines are
// appended and flushed one by one to a file per local date in the folder the
// settings name; a file is never rewritten. Several processes (a window and
// command-line runs, one per programmer) may append to the same file at
// once: each appends under an exclusive lock, so lines stay whole and only
// the first writer of a file writes its header. A line that cannot be
// written is reported, so mass production can stop before a chip goes
// unlogged.
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/image_origin.h"
#include "core/wusb.h"

namespace vnt::app {

// What a line says about the image of an automatic run.
struct run_image {
    std::string file;      // the image-file column
    std::string checksum;  // the image-checksum column
};

struct production_record {
    std::tm local_time{};  // when the run ended
    std::string device;
    std::uint32_t result = 0;  // usb_send_func_ret: 0 passed
    run_image image;
    // The serial-number settings in force; the programmer advances the number.
    bool serial_enabled = false;
    std::string serial_start;  // hex bytes of the start value
    std::uint32_t serial_step = 0;
    std::string firmware_version;  // empty: not known
    std::string programmer;        // the programmer's ID (USB port path); empty: not known
};

// The image of a run under `job` from `buffer` (the whole image buffer):
// the file by its full path, "<path> (edited)" when it was changed since it
// loaded, nothing when no file fills the buffer (blanked, read from the
// chip, edited alone); the checksum of what the run programs: the flash
// when its Program item is on, the security registers when they are part
// of the job, nothing when it programs neither.
run_image image_of_run(const image_origin& origin, const wusb_def& job, std::span<const std::uint8_t> buffer);

// The columns, as the first line of every new file names them. A day's file
// that began with other columns (an older version's) is left as it is.
inline constexpr std::string_view production_log_header =
    "time,device,result,result text,image file,image checksum,serial enabled,serial start,serial step,"
    "firmware version,programmer";

// One field quoted as RFC 4180 asks: in double quotes, with inner quotes
// doubled, when it holds a comma, a quote or a line break.
std::string csv_field(std::string_view text);

// The line for `record`, without the line ending.
std::string production_line(const production_record& record);

class production_log {
public:
    explicit production_log(std::filesystem::path folder) : folder_(std::move(folder)) {}

    // The file for the local date of `local_time`: production-YYYY-MM-DD.csv,
    // or production-YYYY-MM-DD-<part>.csv for a part above 1.
    std::filesystem::path file_for(const std::tm& local_time, int part = 1) const;
    // Appends the record's line (after the header in a new file) and
    // flushes it to the disk; the reason when it could not be written. When
    // the date's file begins with another header, the line goes to the first
    // part (-2, -3, ...) that is new or has this header.
    std::optional<std::string> append(const production_record& record) const;

private:
    std::filesystem::path folder_;
};

// The serial-number start value as hex bytes ("00 00 01").
std::string serial_start_text(std::span<const std::uint8_t> bytes);

}  // namespace vnt::app
