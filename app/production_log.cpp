/*
 * Writes production records as CSV lines into files per local date. image_of_run and
 * production_line build the text; append finds the date's file or its first fitting part, locks
 * it, adds the header when the file is empty, appends header and line in one write and syncs them
 * to the disk. Failures come back as text naming the step, the path and the system's reason.
 */
#include "app/production_log.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/checksum.h"
#include "core/printable_text.h"
#include "files/image_rules.h"

namespace vnt::app {
namespace {

std::string formatted(const std::tm& time, const char* format)
{
    // Thirty-two characters hold the longest format used here, the 19-character date and time;
    // strftime returns 0 when the text does not fit, which gives an empty string.
    char text[32];
    const std::size_t length = std::strftime(text, sizeof text, format, &time);
    return {text, length};
}

class open_file {
public:
    explicit open_file(int fd) : fd_(fd) {}
    ~open_file()
    {
        // A failed open leaves fd_ negative, and that is never closed.
        if (fd_ >= 0)
            ::close(fd_);  // releases the lock
    }
    open_file(const open_file&) = delete;
    open_file& operator=(const open_file&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

std::string failure(const char* what, const std::filesystem::path& path)
{
    const int error = errno;  // before anything below can allocate and change it
    return std::string(what) + " " + printable(path.string()) + ": " + std::strerror(error);
}

bool lock_exclusive(int fd)
{
    int locked = 0;
    do {
        // flock is retried when a signal interrupts it; any other error is returned as false,
        // leaving errno for failure().
        locked = ::flock(fd, LOCK_EX);
    } while (locked != 0 && errno == EINTR);
    return locked == 0;
}

// How a locked file begins: nothing yet, this version's header or anything else.
enum class file_start { empty, this_header, other };

std::optional<file_start> start_of(int fd)
{
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        return std::nullopt;
    // Size zero means no writer has put the header yet.
    if (status.st_size == 0)
        return file_start::empty;
    // The header is compared together with its CRLF, so a file whose first line starts with the
    // same columns and adds more counts as other.
    const std::string expected = std::string(production_log_header) + "\r\n";
    std::string first(expected.size(), '\0');
    ssize_t read = 0;
    do {
        read = ::pread(fd, first.data(), first.size(), 0);
    } while (read < 0 && errno == EINTR);
    if (read < 0)
        return std::nullopt;
    // A file shorter than the header gives a short read and counts as other.
    return read == static_cast<ssize_t>(first.size()) && first == expected ? file_start::this_header
                                                                           : file_start::other;
}

// In one call, so that a line never mixes with another writer's.
bool write_at_once(int fd, const std::string& text)
{
    ssize_t written = 0;
    do {
        written = ::write(fd, text.data(), text.size());
    } while (written < 0 && errno == EINTR);
    // A short write sets errno to EIO so that failure() has a reason; a failed write keeps its own
    // errno.
    if (written >= 0 && written != static_cast<ssize_t>(text.size()))
        errno = EIO;
    return written == static_cast<ssize_t>(text.size());
}

}  // namespace

run_image image_of_run(const image_origin& origin, const wusb_def& job, std::span<const std::uint8_t> buffer)
{
    run_image image;
    if (origin.source == image_source::file)
        image.file = origin.file + (origin.edited ? " (edited)" : "");
    std::optional<std::uint32_t> flash;
    std::optional<std::uint32_t> security;
    // Flash is summed from offset 0 over the chip size only when the Program step is on; the
    // security registers follow the flash in the buffer, starting at chip_size.
    if (job.auto_steps()[step_program] == 1)
        flash = byte_sum(buffer_range(buffer, 0, job.chip_size()));
    if (job.secreg_on() == 1)
        security = byte_sum(buffer_range(buffer, job.chip_size(), job.secreg_size()));
    image.checksum = image_sum_text(flash, security);
    return image;
}

std::string csv_field(std::string_view text)
{
    // Example: a"b becomes "a""b", while plain text such as W25Q64 is written unquoted.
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
        record.image.file,
        record.image.checksum,
        record.serial_enabled ? "yes" : "no",
        record.serial_start,
        std::to_string(record.serial_step),
        record.firmware_version,
        record.programmer,
    };
    std::string line;
    // Each field is quoted on its own, so a comma inside the device name cannot shift the columns.
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        if (i != 0)
            line += ',';
        line += csv_field(fields[i]);
    }
    return line;
}

std::filesystem::path production_log::file_for(const std::tm& local_time, int part) const
{
    // Part 1 has no suffix; part 2 gives production-YYYY-MM-DD-2.csv.
    const std::string suffix = part > 1 ? "-" + std::to_string(part) : "";
    return folder_ / ("production-" + formatted(local_time, "%Y-%m-%d") + suffix + ".csv");
}

std::optional<std::string> production_log::append(const production_record& record) const
{
    std::error_code error;
    // create_directories does not fail when the folder already exists.
    std::filesystem::create_directories(folder_, error);
    if (error)
        return "cannot create " + printable(folder_.string()) + ": " + error.message();
    const std::string line = production_line(record) + "\r\n";
    // The loop ends only on a write or an error; each part that begins with another header moves
    // it on to the next number.
    for (int part = 1;; ++part) {
        const std::filesystem::path path = file_for(record.local_time, part);
        // O_APPEND puts each write at the current end even when another process appended
        // meanwhile; a new file gets mode 0666 less the umask.
        const open_file file(::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0666));
        if (file.fd() < 0)
            return failure("cannot open", path);
        // Held from the look at the file's start to the end of the write:
        // exactly one writer finds the file empty and writes the header.
        if (!lock_exclusive(file.fd()))
            return failure("cannot lock", path);
        const auto start = start_of(file.fd());
        if (!start)
            return failure("cannot read", path);
        // continue leaves this iteration's scope, closing the part and releasing its lock before
        // the next part is tried.
        if (*start == file_start::other)
            continue;
        // Header and first line go out in one write, so the file never holds a header alone after
        // a failure between them.
        const std::string text =
            (*start == file_start::empty ? std::string(production_log_header) + "\r\n" : "") + line;
        // On the disk before the next chip is started.
        if (!write_at_once(file.fd(), text) || ::fsync(file.fd()) != 0)
            return failure("cannot write", path);
        return std::nullopt;
    }
}

std::string serial_start_text(std::span<const std::uint8_t> bytes)
{
    // Uppercase digits, bytes separated by single spaces: 0x00 0x1A gives 00 1A, and an empty span
    // gives an empty string.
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
