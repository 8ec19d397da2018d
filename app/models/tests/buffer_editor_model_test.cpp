/*
 * Tests buffer_editor_model's search and file comparison on a 1 MiB all-0xFF chip image with 768
 * bytes of security registers enabled. Each test puts bytes into the image or a temporary file,
 * then checks the status text, caret, view start and tab that the model reports.
 */
#include "app/models/buffer_editor_model.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace vnt::app {
namespace {

class BufferEditorModel : public ::testing::Test {
protected:
    // A 1 MiB chip with 768 bytes of security registers, all 0xFF.
    BufferEditorModel()
    {
        job.set_chip_size(chip);
        job.set_secreg_size(768);
        job.set_secreg_on(1);
        model.open();
    }
    // The file is removed even after a failing test, so no temporary file is left behind.
    ~BufferEditorModel() override { std::filesystem::remove(file); }

    void put(std::uint32_t address, std::string_view bytes)
    {
        // No bounds check is made: callers keep the address plus the length inside the image.
        std::copy(bytes.begin(), bytes.end(), image.begin() + address);
    }
    void write_file(const std::vector<std::uint8_t>& content)
    {
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
    }

    static constexpr std::uint32_t chip = 1u << 20;
    wusb_def job;
    std::vector<std::uint8_t> image = std::vector<std::uint8_t>(chip + 3072, 0xFF);
    buffer_editor_model model{job, image};
    // The process ID in the name keeps test processes that run at the same time apart.
    std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("vnt_editor_model_" + std::to_string(::getpid()) + ".bin");
};

TEST_F(BufferEditorModel, FindMovesFromHitToHitAndStopsAtTheEnds)
{
    put(0x100, "AB\x01");
    put(0x54321, "AB\x01");
    // This copy is found only after switching to the security tab, so the flash-tab search stops
    // at the chip size.
    put(chip + 0x20, "AB\x01");  // in the security registers: not on the flash tab
    using enum search_direction;
    EXPECT_EQ(model.find("41 42 01", true, forward), "Found at 0000 0100H");
    EXPECT_EQ(model.caret_text(), " 0000 0100");
    EXPECT_EQ(model.editor().first_address(), 0x100u);
    // A search starting on a hit passes over it. The view then starts at 0x54320, below the hit
    // address, while the caret sits on the hit itself.
    EXPECT_EQ(model.find("414201", true, forward), "Found at 0005 4321H") << "the hit at the caret is passed";
    EXPECT_EQ(model.editor().first_address(), 0x54320u);
    EXPECT_EQ(model.find("41 42 01", true, forward), "Not found");
    EXPECT_EQ(model.caret_text(), " 0005 4321") << "a miss leaves the view";
    // With false, "AB" is taken as text, the bytes 41 42. Searching backward from 0x54321 reaches
    // 0x100, and nothing lies before that.
    EXPECT_EQ(model.find("AB", false, backward), "Found at 0000 0100H");
    EXPECT_EQ(model.find("AB", false, backward), "Not found");

    model.editor().select_tab(buffer_editor::tab::security);
    EXPECT_EQ(model.find("AB", false, forward), "Found at 0010 0020H");
}

TEST_F(BufferEditorModel, FindRefusesWhatCannotBeSearched)
{
    // An odd number of hex digits is refused with a hint instead of being searched.
    EXPECT_EQ(model.find("5A A", true, search_direction::forward), "Find: pairs of hexadecimal digits, such as 5A A5");
    EXPECT_EQ(model.find("", false, search_direction::forward), "Find: nothing to find");
    // Language 1 turns the refusal messages into Chinese.
    job.set_language(1);
    EXPECT_EQ(model.find("zz", true, search_direction::forward), "查找: 成对的十六进制数字, 如 5A A5");
}

TEST_F(BufferEditorModel, CompareJumpsFromDifferenceToDifferenceAndCounts)
{
    std::vector<std::uint8_t> content(chip + 768, 0xFF);
    content[0x10] = 0;
    content[0x8000] = 0;
    // This difference lies past the chip. next_difference reaches it by switching the editor to
    // the security tab.
    content[chip + 5] = 0;  // in the security registers
    write_file(content);

    EXPECT_EQ(model.compare_with(file, false), "3 bytes differ, this one at 0000 0010H");
    EXPECT_TRUE(model.comparing());
    EXPECT_EQ(model.editor().caret_address(), 0x10u);
    EXPECT_EQ(model.next_difference(), "3 bytes differ, this one at 0000 8000H");
    EXPECT_EQ(model.next_difference(), "3 bytes differ, this one at 0010 0005H");
    EXPECT_EQ(model.editor().current_tab(), buffer_editor::tab::security);
    EXPECT_EQ(model.next_difference(), "3 bytes differ, this one at 0000 0010H") << "wraps to the first";

    // Each step compares against the current image, so an edit that matches the file lowers the
    // count.
    image[0x10] = 0;  // an edit after the comparison counts
    EXPECT_EQ(model.next_difference(), "2 bytes differ, this one at 0000 8000H");
    image[0x8000] = 0;
    image[chip + 5] = 0;
    EXPECT_EQ(model.next_difference(), "The buffer holds what the file holds");

    model.end_comparison();
    EXPECT_FALSE(model.comparing()) << "closing lets the file go";
}

TEST_F(BufferEditorModel, CompareReportsALongerFileAndAnUnreadableOne)
{
    // With the registers off, the compared image ends at the chip size, so the 768 extra file
    // bytes are reported as not compared.
    job.set_secreg_on(0);  // the registers are no part of the image: the file reaches past it
    write_file(std::vector<std::uint8_t>(chip + 768, 0xFF));
    EXPECT_EQ(model.compare_with(file, false),
              "The buffer holds what the file holds (the file is longer than the chip: the rest is not compared)");

    // Once the file is gone, compare_with reports a read error and leaves no comparison open.
    std::filesystem::remove(file);
    EXPECT_EQ(model.compare_with(file, false), "The file cannot be opened or read");
    EXPECT_FALSE(model.comparing());
}

}  // namespace
}  // namespace vnt::app
