// The production log: quoting, the line of a run, one file per local date
// that only grows, a day's file of an older format left alone, whole lines
// and one header from processes writing at once, and a write that fails
// saying why.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/production_log.h"

namespace vnt::app {
namespace {

namespace fs = std::filesystem;

// Builds a broken-down local time without normalising it: tm_year counts from 1900 and tm_mon from
// 0, so local(2026, 12, 16, ...) stores 126 and 11, and every other field, tm_isdst included,
// stays zero.
std::tm local(int year, int month, int day, int hour, int minute, int second)
{
    std::tm time{};
    time.tm_year = year - 1900;
    time.tm_mon = month - 1;
    time.tm_mday = day;
    time.tm_hour = hour;
    time.tm_min = minute;
    time.tm_sec = second;
    return time;
}

// Reads the whole file in binary mode so the CRLF line ends reach the comparisons unchanged.
std::string contents(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// One run with every column filled. The image path holds a comma, so its column must come out
// quoted, and day picks which daily file the run belongs to.
production_record a_run(std::uint32_t result, int day = 16)
{
    return {local(2026, 12, day, 9, 5, 7),
            "W25Q64JV [SOP8]",
            result,
            {"/data/boot, v2.bin", "0x1FE0"},
            true,
            "00 00 01",
            1,
            "1.23",
            "1-1.2"};
}

TEST(ProductionLog, QuotesOnlyWhatRfc4180Asks)
{
    // Quoting is needed only for a comma, a double quote, LF or CR. Inner quotes are doubled, so
    // say "hi" is written as "say ""hi""", while empty and non-ASCII text pass bare.
    struct {
        std::string_view text;
        std::string quoted;
    } const cases[] = {
        {"plain", "plain"},
        {"", ""},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"cr\r", "\"cr\r\""},
        {"芯片", "芯片"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(csv_field(c.text), c.quoted) << c.text;
}

TEST(ProductionLog, ALineHoldsEveryFieldOfTheRun)
{
    // Columns follow the record's order. Result 0 adds the text pass, the serial flag is written
    // as yes or no, and only the comma-bearing path is quoted.
    EXPECT_EQ(production_line(a_run(0)),
              "2026-12-16 09:05:07,W25Q64JV [SOP8],0,pass,\"/data/boot, v2.bin\",0x1FE0,yes,00 00 01,1,1.23,1-1.2");
    // Result 4 gives fail, and cleared text fields leave empty columns in place instead of
    // dropping them, so the column count stays the same.
    production_record failed = a_run(4);
    failed.serial_enabled = false;
    failed.image.file.clear();
    failed.programmer.clear();
    EXPECT_EQ(production_line(failed), "2026-12-16 09:05:07,W25Q64JV [SOP8],4,fail,,0x1FE0,no,00 00 01,1,1.23,");
    // Each byte is written as two upper-case hex digits, separated by spaces: 0x1A becomes 1A.
    EXPECT_EQ(serial_start_text(std::array<std::uint8_t, 3>{0x00, 0x1A, 0xFF}), "00 1A FF");
}

TEST(ProductionLog, TheImageColumnsNameTheFileAndWhatTheRunProgrammed)
{
    // Chip size 4 and register size 2 split the buffer. Flash bytes 1+2+3+4 = 0xA give 0000 000AH,
    // register bytes 0x10+0x20 = 0x30 give 0000 0030H, and the two trailing 0xEE bytes would
    // change either sum if they were counted.
    wusb_def job;
    job.set_chip_size(4);
    job.set_secreg_size(2);
    const std::array<std::uint8_t, 8> buffer{1, 2, 3, 4, 0x10, 0x20, 0xEE, 0xEE};
    const image_origin file{image_source::file, "/data/boot.bin", "0000 000AH", false};
    image_origin edited_file = file;
    edited_file.edited = true;
    const image_origin chip{image_source::chip, {}, {}, false};
    const image_origin edits{image_source::blank, {}, {}, true};
    // The file column keeps the path only for a file origin, adding (edited) when it changed
    // since. The checksum column holds the flash sum alone, both sums in angle brackets when
    // registers are programmed too, the register sum alone, or nothing.
    struct {
        const char* what;
        image_origin origin;
        bool program;
        bool secreg;
        run_image logged;
    } const cases[] = {
        {"a loaded file", file, true, false, {"/data/boot.bin", "0000 000AH"}},
        {"a file edited since", edited_file, true, false, {"/data/boot.bin (edited)", "0000 000AH"}},
        {"a chip read", chip, true, false, {"", "0000 000AH"}},
        {"edits alone", edits, true, false, {"", "0000 000AH"}},
        {"the blank buffer", {}, true, false, {"", "0000 000AH"}},
        {"with the security registers",
         file,
         true,
         true,
         {"/data/boot.bin", "<Flash: 0000 000AH> <Security Registres: 0000 0030H>"}},
        {"the registers alone", file, false, true, {"/data/boot.bin", "<Security Registres: 0000 0030H>"}},
        {"nothing programmed", file, false, false, {"/data/boot.bin", ""}},
    };
    for (const auto& c : cases) {
        // The job is reused, so each case sets both the program step and the register flag again.
        job.auto_steps()[step_program] = c.program ? 1 : 0;
        job.set_secreg_on(c.secreg ? 1 : 0);
        const run_image logged = image_of_run(c.origin, job, buffer);
        EXPECT_EQ(logged.file, c.logged.file) << c.what;
        EXPECT_EQ(logged.checksum, c.logged.checksum) << c.what;
    }
}

// Each test process gets its own folder, named by its process ID. It is removed before and after
// each test, so every test starts with no folder at all.
class ProductionLogFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() / ("vnt_production_" + std::to_string(::getpid()));
        fs::remove_all(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    fs::path folder;
};

TEST_F(ProductionLogFile, AppendsToTheFileOfTheDateAndNeverRewritesIt)
{
    // The folder's parents do not exist yet. Each append returning an empty optional means it
    // created them and wrote the line.
    const production_log log(folder / "new" / "folder");
    ASSERT_FALSE(log.append(a_run(0)));
    ASSERT_FALSE(log.append(a_run(3)));
    ASSERT_FALSE(log.append(a_run(0, 17)));

    // Only the date of the time picks the file, so midnight finds the file written at 09:05:07.
    const fs::path first = log.file_for(local(2026, 12, 16, 0, 0, 0));
    EXPECT_EQ(first.filename(), "production-2026-12-16.csv");
    // The header comes once, when the file is created, and every line ends in CRLF.
    EXPECT_EQ(contents(first), std::string(production_log_header) + "\r\n" + production_line(a_run(0)) + "\r\n" +
                                   production_line(a_run(3)) + "\r\n");
    EXPECT_EQ(contents(log.file_for(local(2026, 12, 17, 0, 0, 0))),
              std::string(production_log_header) + "\r\n" + production_line(a_run(0, 17)) + "\r\n");

    // A file already there keeps its lines; no second header follows them.
    ASSERT_FALSE(production_log(folder / "new" / "folder").append(a_run(5)));
    // A second production_log object over the same folder adds its line after the existing ones.
    EXPECT_TRUE(contents(first).ends_with(production_line(a_run(3)) + "\r\n" + production_line(a_run(5)) + "\r\n"));
    EXPECT_TRUE(contents(first).starts_with(std::string(production_log_header) + "\r\n2026"));
}

TEST_F(ProductionLogFile, ADayFileWithTheOlderColumnsIsLeftAloneForTheNextPart)
{
    // The day's file already starts with a header of fewer columns. Appends leave it byte for byte
    // and go to part 2 of the same date.
    const std::string older =
        "time,device,result,result text,image file,image checksum,serial enabled,serial start,serial step,"
        "firmware version\r\n2026-12-16 08:00:00,W25Q64JV [SOP8],0,pass,,,no,,0,1.23\r\n";
    const production_log log(folder);
    // The folder must exist before the older file is written, since the stream does not create
    // directories.
    fs::create_directories(folder);
    const fs::path day = log.file_for(local(2026, 12, 16, 0, 0, 0));
    // The temporary stream writes and closes at the end of this statement, before any append runs.
    std::ofstream(day, std::ios::binary) << older;

    ASSERT_FALSE(log.append(a_run(0)));
    ASSERT_FALSE(log.append(a_run(3)));

    // Part 2 inserts -2 before the extension.
    const fs::path second = log.file_for(local(2026, 12, 16, 0, 0, 0), 2);
    EXPECT_EQ(second.filename(), "production-2026-12-16-2.csv");
    EXPECT_EQ(contents(day), older);
    EXPECT_EQ(contents(second), std::string(production_log_header) + "\r\n" + production_line(a_run(0)) + "\r\n" +
                                    production_line(a_run(3)) + "\r\n");
}

// How many processes wait for a lock on the file with inode `inode`.
int lock_waiters(ino_t inode)
{
    // A lock waiter's line in /proc/locks has a -> marker, and the file appears as
    // major:minor:inode. The colon before and the space after keep this inode from matching
    // another whose number merely contains it.
    std::ifstream locks("/proc/locks");
    const std::string at = ":" + std::to_string(inode) + " ";
    int waiting = 0;
    for (std::string line; std::getline(locks, line);)
        waiting += line.find(" -> ") != std::string::npos && line.find(at) != std::string::npos ? 1 : 0;
    return waiting;
}

// Two processes append many lines to one new file. Both start while the
// test holds the file's lock, so both find the file empty unless the lock
// comes before that look: exactly one may write the header.
TEST_F(ProductionLogFile, ProcessesWritingAtOnceGiveWholeLinesAndOneHeader)
{
    // Each line carries 300 extra characters, so a line written in more than one piece would show
    // up as a broken line below.
    constexpr int writers = 2;
    constexpr int lines_each = 60;
    const auto run_of = [](int writer) {
        production_record record = a_run(0);
        record.device = "writer " + std::to_string(writer) + std::string(300, 'x');
        return record;
    };
    const production_log log(folder);
    fs::create_directories(folder);
    // The file of 2026-12-16, the date every writer's record carries.
    const fs::path file = log.file_for(a_run(0).local_time);
    // The test creates the file empty and holds an exclusive flock on it, so both children reach
    // the file while it is still empty and block in append.
    const int held = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    // The inode identifies this file in /proc/locks.
    struct stat status {};
    ASSERT_EQ(::fstat(held, &status), 0);

    pid_t children[writers];
    for (int w = 0; w < writers; ++w) {
        // Each child appends 60 records and ends with _exit, so it leaves without running the
        // parent's exit handlers or gtest's end of run. Status 1 means an append reported an
        // error.
        children[w] = ::fork();
        ASSERT_GE(children[w], 0);
        if (children[w] == 0) {
            ::close(held);  // a copy of the holder's lock
            bool written = true;
            for (int n = 0; n < lines_each && written; ++n)
                written = !log.append(run_of(w));
            ::_exit(written ? 0 : 1);
        }
    }
    // Waits up to ten seconds for both children to queue on the lock, so the test releases it only
    // once both wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (lock_waiters(status.st_ino) < writers && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    EXPECT_EQ(lock_waiters(status.st_ino), writers) << "both writers wait for the lock";
    ::close(held);
    for (const pid_t child : children) {
        int exit_status = -1;
        ASSERT_EQ(::waitpid(child, &exit_status, 0), child);
        EXPECT_TRUE(WIFEXITED(exit_status) && WEXITSTATUS(exit_status) == 0);
    }

    // getline splits at LF and leaves the CR, hence the + "\r" in the comparisons.
    std::istringstream text(contents(file));
    std::string line;
    ASSERT_TRUE(std::getline(text, line));
    EXPECT_EQ(line, std::string(production_log_header) + "\r");
    int seen[writers] = {};
    // Every line after the header must equal one writer's whole line. A line mixed from two writes
    // matches neither and leaves w at 2.
    while (std::getline(text, line)) {
        int w = 0;
        while (w < writers && line != production_line(run_of(w)) + "\r")
            ++w;
        ASSERT_LT(w, writers) << "a broken line: " << line;
        ++seen[w];
    }
    // All 60 lines of each writer arrived, so no append was lost.
    for (const int count : seen)
        EXPECT_EQ(count, lines_each);
}

TEST_F(ProductionLogFile, AFailedWriteSaysWhy)
{
    // The base folder's path is taken by a plain file, so the daily file's folder cannot be made,
    // and the error must name that path.
    fs::create_directories(folder);
    std::ofstream(folder / "taken") << "a file where the folder should be";
    const auto why = production_log(folder / "taken").append(a_run(0));
    ASSERT_TRUE(why);
    EXPECT_NE(why->find((folder / "taken").string()), std::string::npos) << *why;

    fs::create_directories(folder / "day");
    // A directory is made at the daily file's own path, so opening it fails with a message
    // starting with cannot open.
    fs::create_directories(
        production_log(folder / "day").file_for(local(2026, 12, 16, 0, 0, 0)));  // a folder in its place
    const auto blocked = production_log(folder / "day").append(a_run(0));
    ASSERT_TRUE(blocked);
    EXPECT_TRUE(blocked->starts_with("cannot open ")) << *blocked;
}

}  // namespace
}  // namespace vnt::app
