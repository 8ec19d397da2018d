// The production log: one CSV line (RFC 4180 quoting, UTF-8) for every
// automatic run, single or in mass production, so that operators and
// quality staff can trace each chip. Lines are appended and flushed one by
// one to a file per local date in the folder the settings name; a file is
// never rewritten. A line that cannot be written is reported, so mass
// production can stop before a chip goes unlogged.
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vnt::app {

struct production_record {
    std::tm local_time{};  // when the run ended
    std::string device;
    std::uint32_t result = 0;  // usb_send_func_ret: 0 passed
    std::string image_file;    // empty: no file loaded
    std::string image_checksum;
    // The serial-number settings in force; the programmer advances the number.
    bool serial_enabled = false;
    std::string serial_start;  // hex bytes of the start value
    std::uint32_t serial_step = 0;
    std::string firmware_version;  // empty: not known
};

// The columns, as the first line of every new file names them.
inline constexpr std::string_view production_log_header =
    "time,device,result,result text,image file,image checksum,serial enabled,serial start,serial step,"
    "firmware version";

// One field quoted as RFC 4180 asks: in double quotes, with inner quotes
// doubled, when it holds a comma, a quote or a line break.
std::string csv_field(std::string_view text);

// The line for `record`, without the line ending.
std::string production_line(const production_record& record);

class production_log {
public:
    explicit production_log(std::filesystem::path folder) : folder_(std::move(folder)) {}

    // The file for the local date of `local_time`.
    std::filesystem::path file_for(const std::tm& local_time) const;
    // Appends the record's line (after the header in a new file) and
    // flushes it; the reason when it could not be written.
    std::optional<std::string> append(const production_record& record) const;

private:
    std::filesystem::path folder_;
};

// The serial-number start value as hex bytes ("00 00 01").
std::string serial_start_text(std::span<const std::uint8_t> bytes);

}  // namespace vnt::app
