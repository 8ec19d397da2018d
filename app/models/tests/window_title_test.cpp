/*
 * Checks main_window_title: the base title alone when unlocked, a locked tag when locked, and the
 * image's name and checksum when an origin is known. A file shows its stored checksum, while
 * edited or chip-read data asks the buffer_sum callback. The test counts those calls to prove the
 * callback runs at most once and only when a buffer checksum appears.
 */
#include "app/models/window_title.h"

#include <gtest/gtest.h>

namespace vnt::app {
namespace {

TEST(WindowTitle, NamesTheDataAndItsChecksumWhileLocked)
{
    const image_origin file{image_source::file, "/images/boot.bin", "0012 3456H", false};
    image_origin edited_file = file;
    edited_file.edited = true;
    // A chip origin has no path or stored checksum, so its title must use the buffer sum.
    const image_origin chip{image_source::chip, {}, {}, false};
    const struct {
        bool locked;
        image_origin origin;
        bool chinese;
        const char* title;
    } cases[] = {
        {false, file, false, "VNT-561B [64GB] V2.30"},
        {true, image_origin{}, false, "VNT-561B [64GB] V2.30 - Locked for Production"},
        {true, file, false, "VNT-561B [64GB] V2.30 - Locked for Production - boot.bin  File Checksum: 0012 3456H"},
        {true, edited_file, false,
         "VNT-561B [64GB] V2.30 - Locked for Production - boot.bin (edited)  Buffer Checksum: 0000 00FFH"},
        {true, chip, false,
         "VNT-561B [64GB] V2.30 - Locked for Production - (read from chip)  Buffer Checksum: 0000 00FFH"},
        {true, file, true, "VNT-561B [64GB] V2.30 - 生产锁定 - boot.bin  文件累加和: 0012 3456H"},
    };
    for (const auto& c : cases) {
        int buffer_sums = 0;
        const auto buffer_sum = [&buffer_sums] {
            ++buffer_sums;
            return std::string("0000 00FFH");
        };
        EXPECT_EQ(main_window_title(c.locked, c.origin, buffer_sum, c.chinese), c.title);
        EXPECT_LE(buffer_sums, 1) << "summed once at most";
        EXPECT_EQ(buffer_sums == 1, std::string_view(c.title).find("Buffer") != std::string_view::npos) << c.title;
    }
}

}  // namespace
}  // namespace vnt::app
