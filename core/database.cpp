/*
 * Reads and writes the device database and the firmware and configuration files it points to,
 * using raw POSIX calls. LoadFile is the one reader under every loader here. device_file_fault
 * vets database bytes before LoadDeviceFile makes them current. LoadDeviceFile fills device_buff,
 * sets device_file_len, keeps a snapshot in device_file_as_known and copies the selected records
 * into manuf and devi. save_device_file depends on that state: it refuses while device_file_len is
 * 0 and merges against the snapshot. clear_device_buffer zeroes only up to device_buff_written,
 * which LoadDeviceFile raises.
 */
#include "core/database.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <string>
#include <vector>

#include "core/app_dir.h"
#include "core/device_file_merge.h"
#include "core/file_save/file_replacement.h"
#include "core/globals.h"
#include "core/load_messages.h"

namespace vnt {
namespace fs = std::filesystem;
namespace {

// Owns a descriptor and closes it on scope exit, so every early return in LoadFile closes the
// file. Copying is deleted so the descriptor is never closed twice.
class file_descriptor {
public:
    explicit file_descriptor(int fd) : fd_(fd) {}
    file_descriptor(const file_descriptor&) = delete;
    file_descriptor& operator=(const file_descriptor&) = delete;
    ~file_descriptor()
    {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int get() const { return fd_; }

private:
    int fd_;
};

// Reads until `out` is full or the file ends; -1 on a read error.
std::int64_t read_fully(int fd, std::span<std::uint8_t> out)
{
    std::size_t total = 0;
    while (total < out.size()) {
        const ssize_t n = ::read(fd, out.data() + total, out.size() - total);
        // An interrupted read is retried rather than reported. A return of 0 means end of file, so
        // a short file yields fewer bytes than `out` holds.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return -1;
        }
        if (n == 0) {
            break;
        }
        total += static_cast<std::size_t>(n);
    }
    return static_cast<std::int64_t>(total);
}

bool lies_within(std::uint64_t offset, std::uint64_t length, std::size_t size)
{
    // Tests offset first so that `size - offset` cannot wrap. Example: offset 256, length 32 x 10
    // = 320, size 12288 gives 256 <= 12288 and 320 <= 12032, which is within.
    return offset <= size && length <= size - offset;
}

// Length of the loaded database, or 0 when none is loaded. It is reset at the start of each
// LoadDeviceFile, so a failed load leaves 0 and save_device_file refuses.
std::uint32_t device_file_len = 0;
// How far into `device_buff` loads may have written; the bytes beyond are
// still zero. Everything else writes only inside the loaded database.
std::size_t device_buff_written = 0;
// The database as this process loaded or last saved it: a save writes back
// only what changed since.
std::vector<std::uint8_t> device_file_as_known;

std::uint32_t load_companion(std::string_view folder, std::span<const std::uint8_t> name_field,
                             std::span<std::uint8_t> buffer)
{
    const auto path = companion_file_path(folder, name_field);
    return path ? LoadFile(*path, buffer) : 0;
}

}  // namespace

std::uint32_t LoadFile(const fs::path& name, std::span<std::uint8_t> buffer)
{
    // If open fails, the descriptor is negative and the destructor skips close. The check below
    // treats the failure like an fstat failure.
    const file_descriptor file(::open(name.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info {};
    if (file.get() < 0 || ::fstat(file.get(), &info) != 0) {
        return 0;
    }
    // A regular file that cannot fit is refused before the buffer is touched.
    if (S_ISREG(info.st_mode) && static_cast<std::uint64_t>(info.st_size) > buffer.size()) {
        return 0;
    }
    const std::int64_t length = read_fully(file.get(), buffer);
    // An empty file and a read error both give 0, the loaders' failure value. The upper bound
    // keeps the length in the uint32 result.
    if (length <= 0 || length > std::numeric_limits<std::uint32_t>::max()) {
        return 0;
    }
    // A full buffer is only the whole file when nothing follows.
    std::uint8_t beyond = 0;
    // This path is reached by non-regular files, or by a regular file exactly the buffer's size.
    // One extra byte read tells the two cases apart. A file that grows past the buffer gives 0.
    if (static_cast<std::size_t>(length) == buffer.size() && read_fully(file.get(), std::span(&beyond, 1)) != 0) {
        return 0;
    }
    return static_cast<std::uint32_t>(length);
}

std::uint32_t LoadNetFile(std::u16string_view path, std::span<std::uint8_t> buffer)
{
    try {
        return LoadFile(fs::path(std::u16string(path)), buffer);
    } catch (const std::exception&) {  // not valid UTF-16
        return 0;
    }
}

std::uint32_t SaveFile(const fs::path& name, std::span<const std::uint8_t> data)
{
    return replace_file(name, data) ? 1 : 0;
}

const bi_text* device_file_fault(std::span<const std::uint8_t> file)
{
    // The header must be present before any of its offsets can be read.
    if (file.size() < fhead_def::record_size) {
        return &incomplete_header;
    }
    fhead_def head;
    head.assign(file.first(fhead_def::record_size));
    // Counts are widened to 64 bits before multiplying, so a large count cannot wrap past the size
    // test.
    if (!lies_within(head.manuf_table(), std::uint64_t{manuf_def::record_size} * head.manuf_count(), file.size())) {
        return &manuf_table_outside;
    }
    if (!lies_within(head.device_table(), std::uint64_t{device_def::record_size} * head.device_count(), file.size())) {
        return &device_table_outside;
    }
    if (!lies_within(head.sel_manuf_offset(), manuf_def::record_size, file.size()) ||
        !lies_within(head.sel_device_offset(), device_def::record_size, file.size())) {
        return &selection_outside;
    }
    // Runs only after the manufacturer table is known to lie within `file`, so each subspan below
    // is in bounds.
    for (std::uint32_t i = 0; i < head.manuf_count(); ++i) {
        manuf_def maker;
        maker.assign(
            file.subspan(head.manuf_table() + std::size_t{i} * manuf_def::record_size, manuf_def::record_size));
        if (!lies_within(maker.first_device(), std::uint64_t{device_def::record_size} * maker.device_count(),
                         file.size())) {
            return &manuf_devices_outside;
        }
    }
    return nullptr;
}

std::string_view device_file_problem(std::span<const std::uint8_t> file)
{
    const bi_text* fault = device_file_fault(file);
    return fault != nullptr ? fault->en : std::string_view{};
}

const bi_text* device_file_load_fault()
{
    const fs::path folder = app_dir();
    std::error_code ec;
    if (folder.empty() || !fs::is_directory(folder, ec)) {
        return &no_data_folder;
    }
    const fs::path path = app_file_path(device_file_relative);
    if (!fs::exists(path, ec)) {
        return &no_device_file;
    }
    if (::access(path.c_str(), R_OK) != 0 || fs::is_directory(path, ec)) {
        return &unreadable_device_file;
    }
    // device_buff may hold the loaded database: the check reads into a buffer of its own.
    std::vector<std::uint8_t> file(device_buff.size());
    // Every zero from LoadFile is reported as oversized_device_file here, whatever its cause.
    const std::uint32_t length = LoadFile(path, file);
    if (length == 0) {
        return &oversized_device_file;
    }
    return device_file_fault(std::span<const std::uint8_t>(file).first(length));
}

std::uint32_t LoadDeviceFile()
{
    // Cleared first, so no path out of this function leaves an earlier length standing.
    device_file_len = 0;
    const std::uint32_t length = LoadFile(app_file_path(device_file_relative), device_buff);
    // A refused read may have filled the whole buffer.
    device_buff_written = std::max<std::size_t>(device_buff_written, length == 0 ? device_buff.size() : length);
    const auto file = std::span<const std::uint8_t>(device_buff).first(length);
    if (length == 0 || !device_file_problem(file).empty()) {
        return 0;
    }
    // fhead is set only once the bytes pass device_file_problem. A rejected file leaves the
    // previous header.
    fhead.assign(file.first(fhead_def::record_size));
    device_file_len = length;
    // The snapshot is the base that save_device_file_merged diffs against to find this process's
    // changes.
    device_file_as_known.assign(file.begin(), file.end());
    copy_selected_records();  // cannot fail: the file passed its check
    return length;
}

std::uint32_t device_file_length() { return device_file_len; }

void clear_device_buffer()
{
    // Bytes past device_buff_written are still zero, so zeroing just the prefix clears the whole
    // buffer.
    std::fill_n(device_buff.begin(), device_buff_written, std::uint8_t{0});
    device_buff_written = 0;
}

bool copy_selected_records()
{
    // The bound is device_file_len, not the buffer size. With nothing loaded (length 0), every
    // offset fails.
    if (!lies_within(fhead.sel_manuf_offset(), manuf_def::record_size, device_file_len) ||
        !lies_within(fhead.sel_device_offset(), device_def::record_size, device_file_len)) {
        return false;
    }
    const auto file = std::span<const std::uint8_t>(device_buff);
    manuf.assign(file.subspan(fhead.sel_manuf_offset(), manuf_def::record_size));
    devi.assign(file.subspan(fhead.sel_device_offset(), device_def::record_size));
    return true;
}

std::optional<save_failure> save_device_file()
{
    const fs::path path = app_file_path(device_file_relative);
    // The saved length comes from the header's device count, not from the loaded length. Example:
    // 100 devices give 12288 + 12800 = 25088 bytes.
    const std::uint64_t length = db_device_table_offset + std::uint64_t{device_def::record_size} * fhead.device_count();
    if (device_file_len == 0) {
        return save_failure{path, ENODATA};
    }
    // A count too large for device_buff is refused before any bytes are copied.
    if (length > device_buff.size()) {
        return save_failure{path, EFBIG};
    }
    // The header's settings are placed at the start of the buffer, so the save carries them.
    std::ranges::copy(fhead.bytes(), device_buff.begin());
    const auto ours = std::span<const std::uint8_t>(device_buff).first(static_cast<std::size_t>(length));
    if (auto failure = save_device_file_merged(path, device_file_as_known, ours)) {
        return failure;
    }
    // After a successful save the snapshot becomes what was written. The next save then sends only
    // changes made after this one.
    device_file_as_known.assign(ours.begin(), ours.end());
    return std::nullopt;
}

std::uint32_t SaveDeviceFile() { return save_device_file() ? 1 : 0; }

std::uint32_t LoadAppFile() { return load_companion(core_folder, devi.app_file(), app_buff); }

std::uint32_t LoadMainCoreFile() { return LoadFile(app_file_path(main_core_relative), mainCore_buff); }

std::uint32_t LoadConfigFile()
{
    CfgFileLen = load_companion(config_folder, devi.config_file(), config_buff);
    return CfgFileLen;
}

std::uint32_t SaveAppFile()
{
    const auto path = companion_file_path(core_folder, devi.app_file());
    // When the device record's app file field gives no path, 1 is returned and nothing is written.
    return path ? SaveFile(*path, std::span<const std::uint8_t>(app_buff).first(app_firmware_save_size)) : 1;
}

std::uint32_t SaveMainCoreFile()
{
    return SaveFile(app_file_path(main_core_relative),
                    std::span<const std::uint8_t>(mainCore_buff).first(main_core_save_size));
}

}  // namespace vnt
