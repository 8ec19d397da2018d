/*
 * Drives detection_dialog through opening, detections and refusals, and checks its status text, ID
 * text, listed names, chosen entries and whether Detect is offered.
 */
#include "app/models/detection_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vnt {
namespace {

app::device_entry entry_named(std::string_view name, std::uint32_t offset)
{
    app::device_entry entry;
    entry.device_offset = offset;
    std::ranges::copy(name, entry.record.name().begin());
    return entry;
}

TEST(DetectionDialog, OpeningDecidesWhetherDevectIsOffered)
{
    detection_dialog dialog;
    // A new dialog is busy, and offers Detect only once opened receives the opening query's
    // answer.
    EXPECT_TRUE(dialog.busy());
    EXPECT_FALSE(dialog.detect_enabled()) << "until the opening query answers";

    const struct {
        detect_opening opening;
        bool offered;
    } cases[] = {{{"usb connect = ok!", true}, true},
                 {{"usb Not connect!", true}, true},
                 {{"Please select any SPI chip and retest!", false}, false}};
    for (const auto& c : cases) {
        detection_dialog opened;
        opened.opened(c.opening);
        EXPECT_EQ(opened.status(), c.opening.status);
        EXPECT_EQ(opened.detect_enabled(), c.offered) << c.opening.status;
        EXPECT_EQ(detect_button_colour(opened.detect_enabled()).has_value(), c.offered);
    }
}

TEST(DetectionDialog, DetectionShowsItsLinesAndKeepsRecordsApart)
{
    detection_dialog dialog;
    dialog.opened({"usb connect = ok!", true});
    dialog.exchange_started();
    EXPECT_FALSE(dialog.detect_enabled()) << "busy";

    // Two makers list the same name: each row keeps its own record.
    dialog.detected({{}, 0xC84017, {entry_named("GD25Q64 [SOP8]", 1000), entry_named("GD25Q64 [SOP8]", 1128)}});
    EXPECT_EQ(dialog.status(), "usb connect = ok!") << "a clean read leaves the status";
    // The 24-bit ID is zero-padded to eight hex digits in two groups: 0xC84017 becomes "00C8
    // 4017".
    EXPECT_EQ(dialog.id_text(), "00C8 4017");
    EXPECT_EQ(dialog.names(), (std::vector<std::string>{"GD25Q64 [SOP8]", "GD25Q64 [SOP8]"}));
    ASSERT_TRUE(dialog.entry(1));
    // Rows are kept by position, so the second row with the same name still yields its own offset,
    // 1128.
    EXPECT_EQ(dialog.entry(1)->device_offset, 1128u);
    EXPECT_FALSE(dialog.entry(2));

    dialog.exchange_started();
    EXPECT_FALSE(dialog.entry(0)) << "nothing is chosen while a detection runs";
    // A detection that carries a status line replaces the status, and an empty device list clears
    // the names.
    dialog.detected({{"read ID = error!"}, 0xFFFFFE, {}});
    EXPECT_EQ(dialog.status(), "read ID = error!");
    EXPECT_EQ(dialog.id_text(), "00FF FFFE");
    EXPECT_TRUE(dialog.names().empty());

    dialog.exchange_started();
    dialog.refused({log_colour::ng, "usb busy Sending!"});
    EXPECT_EQ(dialog.status(), "usb busy Sending!");
    // A refusal shows its text and offers Detect again.
    EXPECT_TRUE(dialog.detect_enabled());
}

}  // namespace
}  // namespace vnt
