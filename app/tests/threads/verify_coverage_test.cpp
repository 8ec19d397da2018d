// The window's Verify compares every byte the buffer's content covers: a
// file loaded as it is over its own length, whatever else the buffer holds
// over the whole chip. Loading keeps setting the programming length.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "app/tests/engine_fixture.h"
#include "core/globals.h"
#include "files/project_file.h"

namespace vnt::app::test {
namespace {

constexpr std::uint32_t chip_size = 128 * 1024;  // the fixture's chip
constexpr std::uint32_t data_at = 0x18000;       // in the chip's second half

class WindowVerify : public engine_fixture {
protected:
    void SetUp() override
    {
        engine_fixture::SetUp();
        ASSERT_EQ(save_project(file("blank.V5P")).front().colour, log_colour::ok);
        write_blank(file("short.bin"), 4096);
        write_blank(file("chip.bin"), chip_size);
        start_engine();
        // The chip is blank but for one byte, which no image here holds.
        ASSERT_TRUE(changes
                        .edit_image([] {
                            UserBuff[data_at] = 0;
                            return true;
                        })
                        .done());
        run(cmd_program);
        ASSERT_EQ(finished->result, 0u);
    }

    static void write_blank(const fs::path& path, std::size_t length)
    {
        std::ofstream(path, std::ios::binary) << std::string(length, '\xFF');
    }

    std::uint32_t verify()
    {
        run(cmd_verify);
        return finished ? finished->result : ~0u;
    }
};

TEST_F(WindowVerify, ComparesWhatTheBufferHolds)
{
    struct buffer_case {
        const char* holds;
        std::function<void()> fill;
        std::uint32_t result;
    };
    const buffer_case cases[] = {
        {"a file of 4 KiB", [] {}, 0},
        {"a chip-size file, blank throughout",
         [&] { ASSERT_TRUE(changes.load_image(file("chip.bin"), filter_bin).view.file.loaded); }, data_at + 1},
        {"a chip read, then edited",
         [&] {
             run(cmd_read);
             ASSERT_EQ(finished->result, 0u);
             ASSERT_TRUE(changes
                             .edit_image([] {
                                 UserBuff[data_at] = 0xFF;
                                 return true;
                             })
                             .done());
         },
         data_at + 1},
        {"the 4 KiB file, then edited by hand",
         [&] {
             ASSERT_TRUE(changes
                             .edit_image([] {
                                 UserBuff[0] = 0xFF;  // what the chip holds there
                                 return true;
                             })
                             .done());
         },
         data_at + 1},
        {"a project", [&] { ASSERT_TRUE(changes.open_project(file("blank.V5P")).view.loaded); }, data_at + 1},
        {"a blank buffer after a device change", [&] { ASSERT_TRUE(changes.choose_device(device(small_chip)).done()); },
         data_at + 1},
        {"a look at the device list, which leaves the 4 KiB file loaded",
         [&] { ASSERT_TRUE(changes.keep_device().done()); }, 0},
        {"a failed load, which leaves the 4 KiB file loaded",
         [&] { changes.load_image(file("missing.bin"), filter_bin); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.holds);
        ASSERT_TRUE(changes.load_image(file("short.bin"), filter_bin).view.file.loaded);
        c.fill();
        await_settled();
        const std::uint32_t prog_len = wusb.prog_len();
        EXPECT_EQ(verify(), c.result);
        EXPECT_EQ(wusb.prog_len(), prog_len);
    }
    // A chip-size file blank from 64 KiB on is programmed only up to there.
    ASSERT_TRUE(changes.load_image(file("chip.bin"), filter_bin).view.file.loaded);
    EXPECT_EQ(wusb.prog_len(), 65536u);
}

}  // namespace
}  // namespace vnt::app::test
