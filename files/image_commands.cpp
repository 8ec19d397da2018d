#include "files/image_commands.h"

#include <algorithm>
#include <string_view>

#include "core/checksum.h"
#include "core/globals.h"
#include "core/hex_text.h"
#include "core/save_failure_text.h"
#include "files/bin_file.h"
#include "files/hex_reader.h"
#include "files/hex_writer.h"
#include "files/image_rules.h"

namespace vnt {
namespace {

std::string pick(bool chinese, std::string_view english, std::string_view chinese_text)
{
    return std::string(chinese ? chinese_text : english);
}

}  // namespace

std::string hex_error_text(const hex_read_result& r, bool chinese)
{
    const std::string line = std::to_string(r.error_line);
    const std::string where = chinese ? "HEX 第" + line + "行: " : "HEX line " + line + ": ";
    switch (r.error) {
    case hex_error::cannot_open:
        return pick(chinese, "The file cannot be opened or read", "无法打开或读取文件");
    case hex_error::no_data:
        return pick(chinese, "The file holds no data records", "文件中没有数据记录");
    case hex_error::missing_colon:
        return where + pick(chinese, "the record does not start with ':'", "记录不以':'开头");
    case hex_error::bad_digit:
        return where + pick(chinese, "not a hexadecimal digit", "含有非十六进制字符");
    case hex_error::line_too_long: {
        const std::string limit = std::to_string(hex_max_line);
        return where + (chinese ? "行长度超过" + limit + "个字符" : "the line is longer than " + limit + " characters");
    }
    case hex_error::short_record:
        return where + pick(chinese, "the record is shorter than its byte count", "记录长度小于其字节数");
    case hex_error::none:
        break;
    }
    return {};
}

namespace {

log_line clipped_warning(bool chinese)
{
    return {log_colour::warning,
            pick(chinese, "Data beyond the image buffer was not loaded !", "超出缓冲区的数据未加载!")};
}

struct image_read {
    std::uint32_t length = 0;  // 0 = failure
    std::uint64_t top = 0;     // end of the highest data the file holds
    bool clipped = false;
};

// Reads by the chosen reader and logs what it found.
image_read read_image(const std::filesystem::path& path, bool hex, bool chinese, log_lines& log)
{
    if (!hex) {
        const bin_read_result r = read_bin_file(path, UserBuff);
        if (r.length != 0) {
            log.push_back({log_colour::ok, pick(chinese, "load File Size= 0x", "加载文件大小= 0x") + decToHex(r.length)});
        }
        if (r.clipped) {
            log.push_back(clipped_warning(chinese));
        }
        return {r.length, r.length, r.clipped};
    }
    const hex_read_result r = read_hex_file(path, UserBuff);
    if (r.error != hex_error::none) {
        log.push_back({log_colour::ng, hex_error_text(r, chinese)});
        return {};
    }
    log.push_back({log_colour::ok, pick(chinese, "loadFile Size = 0x", "加载Hex文件大小= 0x") + decToHex(r.length)});
    if (r.bad_checksums != 0) {
        const std::string line = std::to_string(r.first_bad_checksum_line);
        const std::string count = std::to_string(r.bad_checksums);
        log.push_back({log_colour::warning, chinese ? "HEX 第" + line + "行: 记录校验和错误 (共" + count + "条记录)"
                                                     : "HEX line " + line + ": wrong record checksum (" + count +
                                                           " records in all)"});
    }
    if (r.clipped) {
        log.push_back(clipped_warning(chinese));
    }
    return {r.length, r.data_top, r.clipped};
}

// False when the file holds data past the chip and its security registers.
bool check_size(const image_read& read, bool chinese, log_lines& log)
{
    const std::uint64_t capacity = std::uint64_t{devi.chip_size()} + devi.secreg_size();
    if (read.top > capacity || read.clipped) {
        log.push_back({log_colour::ng,
                       pick(chinese, "The file exceeds the chip storage space !", "文件超出芯片储存空间!")});
        return false;
    }
    if (read.length != capacity) {
        log.push_back({log_colour::warning,
                       pick(chinese,
                            "The file size is inconsistent with the buffer.\n"
                            "Please save the file again before loading a new one !",
                            "文件大小与缓冲区不一致，请重新保存文件后,\n再加载保存后新文件!")});
    }
    return true;
}

}  // namespace

image_load_result OpenfileBinHex(const std::filesystem::path& path, int filter)
{
    const bool chinese = wusb.chinese();
    image_load_result result;
    remember_object_path(path.string());

    DevicebuffSize = devi.chip_size();
    std::fill_n(UserBuff.begin(), std::min<std::size_t>(DevicebuffSize, UserBuff.size()), 0xFF);

    const bool hex = filter == filter_hex || (filter == filter_all && has_hex_ending(path.string()));
    const image_read read = read_image(path, hex, chinese, result.log);
    const std::uint32_t length = read.length;
    if (length == 0) {
        result.log.push_back({log_colour::ng, pick(chinese, "loadFile = fail !", "加载文件 = 失败 !")});
        result.buffer_sum_text = userDataCheckSum();
        return result;
    }
    result.loaded = true;
    result.length = length;
    result.data_file = path.string();
    result.fits = check_size(read, chinese, result.log);

    wusb.set_prog_len(programming_length(length, DevicebuffSize, wusb, UserBuff));
    result.file_sum_text = checksum_text(byte_sum(std::span(UserBuff).first(length)));
    result.buffer_sum_text = userDataCheckSum();
    return result;
}

image_save_result save_image_file(const std::filesystem::path& path, bool hex)
{
    const bool chinese = wusb.chinese();
    image_save_result result;
    result.path = path;
    const auto image = saved_image();

    result.failure = hex ? write_hex_image(result.path, image) : write_bin_file(result.path, image);
    if (result.failure) {
        result.log.push_back(save_failed_line(*result.failure, chinese));
        return result;
    }
    const std::string size = decToHex(static_cast<std::uint32_t>(image.size()));
    result.log.push_back({log_colour::ok, (hex ? "Savefile size= " : "Save file size= ") + size});
    return result;
}

image_save_result SavefileBinHex(const std::filesystem::path& name, int filter)
{
    const bool hex = filter == filter_hex;
    return save_image_file(FileNameAutoAddBinHex(hex ? name_hex : name_bin, name.string()), hex);
}

}  // namespace vnt
