/*
 * Carries out image loading and saving for the current device. OpenfileBinHex picks a reader and
 * reads the file into a file_reference kept apart from UserBuff. Only when the file was read whole
 * and fits does it blank the chip range, copy the file in, remember its path, set prog_len and
 * compute both checksums. Saving takes saved_image() and writes it as HEX or binary, logging the
 * size or the failure. Messages come in English or Chinese, following wusb's language setting
 * through pick().
 */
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
#include "files/image_compare.h"
#include "files/image_rules.h"

namespace vnt {
namespace {

// Returns the text for the job's language as a string of its own.
std::string pick(bool chinese, std::string_view english, std::string_view chinese_text)
{
    return std::string(chinese ? chinese_text : english);
}

}  // namespace

// Errors tied to a record get a "HEX line N: " prefix in the chosen language. cannot_open and
// no_data carry no line, and none gives an empty string.
std::string hex_error_text(const hex_read_result& r, bool chinese)
{
    const std::string line = std::to_string(r.error_line);
    const std::string where = chinese ? "HEX 第" + line + "行: " : "HEX line " + line + ": ";
    switch (r.error) {
    case hex_error::cannot_open: return pick(chinese, "The file cannot be opened or read", "无法打开或读取文件");
    case hex_error::no_data: return pick(chinese, "The file holds no data records", "文件中没有数据记录");
    case hex_error::missing_colon:
        return where + pick(chinese, "the record does not start with ':'", "记录不以':'开头");
    case hex_error::bad_digit: return where + pick(chinese, "not a hexadecimal digit", "含有非十六进制字符");
    case hex_error::line_too_long: {
        const std::string limit = std::to_string(hex_max_line);
        return where + (chinese ? "行长度超过" + limit + "个字符" : "the line is longer than " + limit + " characters");
    }
    case hex_error::short_record:
        return where + pick(chinese, "the record is shorter than its byte count", "记录长度小于其字节数");
    case hex_error::bad_checksum: return where + pick(chinese, "wrong record checksum", "记录校验和错误");
    case hex_error::text_after_record:
        return where + pick(chinese, "text after the record's checksum", "记录校验和之后还有字符");
    case hex_error::none: break;
    }
    return {};
}

namespace {

struct reader_choice {
    bool hex = false;
    bool by_content = false;  // the file's first line, not the filter or the name, chose HEX
};

// Intel HEX when the HEX filter or a ".hex" name chose it, or when the file
// starts with a well-formed record; binary otherwise.
reader_choice choose_reader(const std::filesystem::path& path, int filter)
{
    // A file chosen by filter or name is read as HEX even if its content is not HEX; the HEX
    // reader's error then names the offending line.
    if (filter == filter_hex || has_hex_ending(path.string()))
        return {true, false};
    // by_content is true only when the content alone chose HEX, so the info line is logged only in
    // that case.
    const bool hex = file_starts_with_hex_record(path);
    return {hex, hex};
}

log_line fail_line(bool chinese) { return {log_colour::ng, pick(chinese, "loadFile = fail !", "加载文件 = 失败 !")}; }

// The chip's range blank and the file at the addresses it fills.
void put_in_buffer(const file_reference& file)
{
    // DevicebuffSize is set here, so it follows the device of the last successful load. Blanking
    // stops at UserBuff's end. The copy cannot run past it either, because the file was read with
    // a capacity clipped to UserBuff.size().
    DevicebuffSize = devi.chip_size();
    std::fill_n(UserBuff.begin(), std::min<std::size_t>(DevicebuffSize, UserBuff.size()), 0xFF);
    const auto from = static_cast<std::ptrdiff_t>(file.start);
    // Copying from file.start leaves the blanked 0xFF in place below a HEX file's lowest address.
    std::copy(file.bytes.begin() + from, file.bytes.end(), UserBuff.begin() + from);
}

// The size line, and the warnings about a file that may be cut or does not
// match the chip and its security registers.
void log_loaded(const file_reference& file, bool hex, std::uint64_t capacity, bool chinese, log_lines& log)
{
    const auto length = static_cast<std::uint32_t>(file.bytes.size());
    log.push_back({log_colour::ok, (hex ? pick(chinese, "loadFile Size = 0x", "加载Hex文件大小= 0x")
                                        : pick(chinese, "load File Size= 0x", "加载文件大小= 0x")) +
                                       decToHex(length)});
    if (!file.end_record) {
        log.push_back({log_colour::warning, pick(chinese, "no end-of-file record: the file may be cut",
                                                 "没有文件结束记录: 文件可能不完整")});
    }
    // capacity includes the security registers, so a file covering only the main chip still gets
    // this warning when the chip has security registers.
    if (length != capacity) {
        log.push_back({log_colour::warning, pick(chinese,
                                                 "The file size is inconsistent with the buffer.\n"
                                                 "Please save the file again before loading a new one !",
                                                 "文件大小与缓冲区不一致，请重新保存文件后,\n再加载保存后新文件!")});
    }
}

}  // namespace

image_load_result OpenfileBinHex(const std::filesystem::path& path, int filter)
{
    const bool chinese = wusb.chinese();
    image_load_result result;
    const reader_choice reader = choose_reader(path, filter);
    if (reader.by_content) {
        result.log.push_back({log_colour::info, pick(chinese, "The file starts with an Intel HEX record: read as HEX",
                                                     "文件以Intel HEX记录开头: 按HEX文件读取")});
    }
    // The file is read whole before the buffer, the fields or the job change.
    const std::uint64_t capacity = std::uint64_t{devi.chip_size()} + devi.secreg_size();
    const file_reference file = read_reference(
        path, reader.hex, static_cast<std::uint32_t>(std::min<std::uint64_t>(capacity, UserBuff.size())), chinese);
    // Two refusals share this path. An unreadable file logs the reader's reason; a file reaching
    // past capacity logs the size error and clears fits. Neither case touches UserBuff.
    if (!file.read || file.longer) {
        result.fits = !file.read;  // a file read whole is refused only for its length
        result.log.push_back({log_colour::ng, result.fits ? file.error
                                                          : pick(chinese, "The file exceeds the chip storage space !",
                                                                 "文件超出芯片储存空间!")});
        result.log.push_back(fail_line(chinese));
        return result;
    }
    put_in_buffer(file);
    remember_object_path(path.string());
    log_loaded(file, reader.hex, capacity, chinese, result.log);

    result.loaded = true;
    result.length = static_cast<std::uint32_t>(file.bytes.size());
    result.data_file = path.string();
    // prog_len depends on the loaded length, the device size just set and the buffer content (see
    // programming_length).
    wusb.set_prog_len(programming_length(result.length, DevicebuffSize, wusb, UserBuff));
    // The file checksum covers UserBuff's first length bytes after the copy, so for a HEX file the
    // blank bytes below its lowest address count as 0xFF.
    result.file_sum_text = checksum_text(byte_sum(std::span(UserBuff).first(result.length)));
    // userDataCheckSum also stores the flash and security sums in wusb.
    result.buffer_sum_text = userDataCheckSum();
    return result;
}

image_save_result save_image_file(const std::filesystem::path& path, bool hex)
{
    const bool chinese = wusb.chinese();
    image_save_result result;
    result.path = path;
    const auto image = saved_image();

    // failure is set only when the write failed. The success line below is logged in English
    // whatever the language setting.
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
    // Any filter other than filter_hex, filter_all included, saves as binary.
    const bool hex = filter == filter_hex;
    return save_image_file(FileNameAutoAddBinHex(hex ? name_hex : name_bin, name.string()), hex);
}

}  // namespace vnt
