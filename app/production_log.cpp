#include "app/production_log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unistd.h>

#include "core/printable_text.h"

namespace vnt::app {
namespace {

std::string formatted(const std::tm& time, const char* format)
{
    char text[32];
    const std::size_t length = std::strftime(text, sizeof text, format, &time);
    return {text, length};
}

struct file_closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

std::string csv_field(std::string_view text)
{
    if (text.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(text);
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

std::string production_line(const production_record& record)
{
    const std::string fields[] = {
        formatted(record.local_time, "%Y-%m-%d %H:%M:%S"),
        record.device,
        std::to_string(record.result),
        record.result == 0 ? "pass" : "fail",
        record.image_file,
        record.image_checksum,
        record.serial_enabled ? "yes" : "no",
        record.serial_start,
        std::to_string(record.serial_step),
        record.firmware_version,
    };
    std::string line;
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        if (i != 0)
            line += ',';
        line += csv_field(fields[i]);
    }
    return line;
}

std::filesystem::path production_log::file_for(const std::tm& local_time) const
{
    return folder_ / ("production-" + formatted(local_time, "%Y-%m-%d") + ".csv");
}

std::optional<std::string> production_log::append(const production_record& record) const
{
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    if (error)
        return "cannot create " + printable(folder_.string()) + ": " + error.message();
    const std::filesystem::path path = file_for(record.local_time);
    const std::unique_ptr<std::FILE, file_closer> file(std::fopen(path.c_str(), "ab"));
    if (!file)
        return "cannot open " + printable(path.string()) + ": " + std::strerror(errno);
    std::string text;
    if (std::fseek(file.get(), 0, SEEK_END) == 0 && std::ftell(file.get()) == 0)
        text = std::string(production_log_header) + "\r\n";
    text += production_line(record) + "\r\n";
    // On the disk before the next chip is started.
    if (std::fwrite(text.data(), 1, text.size(), file.get()) != text.size() || std::fflush(file.get()) != 0 ||
        ::fsync(::fileno(file.get())) != 0)
        return "cannot write " + printable(path.string()) + ": " + std::strerror(errno);
    return std::nullopt;
}

std::string serial_start_text(std::span<const std::uint8_t> bytes)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    for (const std::uint8_t byte : bytes) {
        if (!text.empty())
            text += ' ';
        text += digits[byte >> 4];
        text += digits[byte & 0x0F];
    }
    return text;
}

}  // namespace vnt::app
