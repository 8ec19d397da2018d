// What the buffer's origin shows in the Data File fields, and which jobs
// need an image.
#include <gtest/gtest.h>

#include "app/data_file_fields.h"
#include "app/image_origin.h"
#include "engine/engine_state.h"

namespace vnt::app {
namespace {

// The fields show a file's path and checksum text, and fixed labels in English or Chinese for a
// chip read or for hand edits. The checksum field is empty unless the source is a file, and the
// edited flag adds a marker after the path or label.
TEST(ImageOrigin, TheDataFileFieldsNameTheOriginInBothLanguages)
{
    const image_origin file{image_source::file, "/data/boot.bin", "0000 1234H", false};
    image_origin edited_file = file;
    edited_file.edited = true;
    // A chip read has no file or checksum text, yet it still holds data.
    const image_origin chip{image_source::chip, {}, {}, false};
    image_origin edited_chip = chip;
    edited_chip.edited = true;
    // A blank source with edits counts as holding data and gets its own label.
    const image_origin edits{image_source::blank, {}, {}, true};
    struct {
        const char* what;
        image_origin origin;
        data_file_fields english;
        data_file_fields chinese;
    } const cases[] = {
        {"blank", {}, {"", ""}, {"", ""}},
        {"file", file, {"/data/boot.bin", "0000 1234H"}, {"/data/boot.bin", "0000 1234H"}},
        {"edited file",
         edited_file,
         {"/data/boot.bin (edited)", "0000 1234H"},
         {"/data/boot.bin (已修改)", "0000 1234H"}},
        {"chip read", chip, {"(read from chip)", ""}, {"(从芯片读取)", ""}},
        {"edited chip read", edited_chip, {"(read from chip, edited)", ""}, {"(从芯片读取，已修改)", ""}},
        {"edits alone", edits, {"(edited by hand)", ""}, {"(手动编辑)", ""}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(data_file_shown(c.origin, false), c.english) << c.what;
        EXPECT_EQ(data_file_shown(c.origin, true), c.chinese) << c.what;
        // Only the default origin, the first case, holds no data.
        EXPECT_EQ(c.origin.holds_data(), std::string_view(c.what) != "blank") << c.what;
    }
}

// Program always needs an image. Auto and offline download need one only when their own program or
// verify step is ticked. Erase, Verify and Read never need one, even with those steps ticked.
TEST(ImageOrigin, OnlyJobsThatWriteOrCompareTheImageNeedOne)
{
    struct {
        const char* what;
        std::uint32_t code;
        std::uint8_t program;
        std::uint8_t verify;
        bool needs_image;
    } const cases[] = {
        {"Program", cmd_program, 0, 0, true},
        {"Auto with Program", cmd_auto, 1, 0, true},
        {"Auto with Verify", cmd_auto, 0, 1, true},
        {"Auto erasing only", cmd_auto, 0, 0, false},
        {"download with its program step", cmd_offline_download, 1, 0, true},
        {"download with its verify step", cmd_offline_download, 0, 1, true},
        {"download without either", cmd_offline_download, 0, 0, false},
        {"Erase", cmd_erase, 1, 1, false},
        {"Verify", cmd_verify, 1, 1, false},
        {"Read", cmd_read, 1, 1, false},
    };
    for (const auto& c : cases) {
        // Each case starts from a fresh job, so the ticks from earlier cases do not carry over.
        wusb_def job;
        // Each job reads its own steps only.
        const auto steps = c.code == cmd_offline_download ? job.offline_steps() : job.auto_steps();
        const auto other = c.code == cmd_offline_download ? job.auto_steps() : job.offline_steps();
        steps[step_erase] = 1;
        steps[step_program] = c.program;
        steps[step_verify] = c.verify;
        // Program and verify are ticked in the list the command must not read, so a case passes
        // only if job_uses_image looks at the right list.
        other[step_program] = 1;
        other[step_verify] = 1;
        EXPECT_EQ(job_uses_image(c.code, job), c.needs_image) << c.what;
    }
}

}  // namespace
}  // namespace vnt::app
