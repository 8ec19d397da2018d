/*
 * Tests the ID dialog model: id_dialog builds a view from the chip ID read from the device and the
 * ID held in the database, and id_button_colours gives the button colours for each answer.
 */
#include "app/models/id_dialog.h"

#include <gtest/gtest.h>

namespace vnt {
namespace {

TEST(IdDialog, SaveOnlyWhileTheDatabaseHoldsNoId)
{
    struct id_case {
        std::uint32_t read, database;
        bool save, closes;
    };
    // Save is enabled only in the first row, where the database ID is 0. The third row's read
    // value makes the dialog close at once with save off, even though the database holds no ID.
    const id_case cases[] = {
        {0xEF4017, 0, true, false},
        {0xEF4017, 0xEF4018, false, false},
        {0xFFFFFE, 0, false, true},
    };
    for (const auto& c : cases) {
        const auto view = id_dialog({c.read, c.database, c.database == 0});
        EXPECT_EQ(view.save_enabled, c.save) << std::hex << c.read << "/" << c.database;
        EXPECT_EQ(view.closes_at_once, c.closes);
        EXPECT_EQ(view.initial_answer, id_answer::end);
    }
    const auto view = id_dialog({0xEF4017, 0xC22017, false});
    // IDs are shown as eight hex digits split into two groups of four, so 0xEF4017 becomes "00EF
    // 4017".
    EXPECT_EQ(view.read_id, "00EF 4017");
    EXPECT_EQ(view.library_id, "00C2 2017");
}

TEST(IdDialog, ButtonColours)
{
    EXPECT_EQ(id_button_colours(id_answer::skip), (button_colours{{192, 0, 0}, {255, 255, 255}}));
    EXPECT_NE(id_button_colours(id_answer::end).background, id_button_colours(id_answer::save).background);
}

}  // namespace
}  // namespace vnt
