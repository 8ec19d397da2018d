/*
 * Tests the message-box models: centred_line pads a line to centre it on forty columns,
 * question_box holds a title and lines and answers 0 or 1, and help_file finds the manual for the
 * chosen language in a directory.
 */
#include "app/models/message_boxes.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/tests/database_fixture.h"

namespace vnt {
namespace {

TEST(QuestionBox, CentresEachLineOnFortyColumns)
{
    // Blanks are (40 - width) / 2, rounded down, with none once a line reaches 39 columns. For
    // example, 10 columns give 15 blanks, an empty line gives 20, and 29 columns give 5.
    const std::pair<std::string, std::size_t> cases[] = {
        {"0123456789", 15},
        {"", 20},
        {std::string(39, 'x'), 0},
        {std::string(40, 'x'), 0},
        {std::string(55, 'x'), 0},
        // Nine wide characters (18 columns) and eleven narrow ones: 29 columns.
        {"按OK更新 或者 按Cancel取消 ！", 5},
    };
    for (const auto& [line, blanks] : cases) {
        EXPECT_EQ(centred_line(line), std::string(blanks, ' ') + line) << line;
    }
}

TEST(QuestionBox, AnswersZeroUnlessOk)
{
    question_box box(
        {"Version message!", "Corrent version: 123, New version: 124", "press 'OK' to updata or press 'Candel'"});
    EXPECT_EQ(box.title(), "Version message!");
    // line1 comes back centred: its 38 columns leave a single blank.
    EXPECT_EQ(box.line1(), " Corrent version: 123, New version: 124");
    EXPECT_EQ(box.answer(), 0) << "closing the box by its frame answers 0";
    box.ok();
    EXPECT_EQ(box.answer(), 1);
    // cancel sets the answer back to 0 even after ok.
    box.cancel();
    EXPECT_EQ(box.answer(), 0);
}

TEST(HelpFile, ByLanguageWhenPresent)
{
    testing::temp_dir dir;
    EXPECT_FALSE(help_file(dir.path(), false));
    std::ofstream(dir.path() / help_file_en) << "<html></html>";
    // help_file returns the path only once the English file exists in the directory.
    EXPECT_EQ(help_file(dir.path(), false), dir.path() / "VANTO561_en.html");
    EXPECT_FALSE(help_file(dir.path(), true)) << "no Chinese manual installed";
    // An empty directory path gives no file.
    EXPECT_FALSE(help_file({}, false));
}

}  // namespace
}  // namespace vnt
