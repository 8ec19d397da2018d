/*
 * Checks that result_panel shows nothing before any run, RUNNING once a run starts, and then the
 * outcome handed to run_ended until the next run. Code 0 gives PASS and drops any lines. A nonzero
 * code gives FAIL, with the lines joined by newlines for display and by "; " for the spoken text.
 */
#include "app/models/result_panel.h"

#include <gtest/gtest.h>

namespace vnt {
namespace {

TEST(ResultPanel, KeepsTheOutcomeOfARunUntilTheNextIsHandedOver)
{
    result_panel panel;
    EXPECT_EQ(panel.view(false), result_view{}) << "nothing before the first run";

    panel.run_started();
    EXPECT_EQ(panel.view(false), (result_view{"RUNNING", "", log_colour::info, "RUNNING"}));

    panel.run_ended(4, {"Verify Fail!", "A:00000010 B:5A S:5B"});
    EXPECT_EQ(panel.view(false), (result_view{"FAIL", "Verify Fail!\nA:00000010 B:5A S:5B", log_colour::ng,
                                              "FAIL: Verify Fail!; A:00000010 B:5A S:5B"}));
    EXPECT_EQ(panel.view(true).word, "不合格");

    panel.run_started();
    panel.run_ended(0, {"a stale line"});
    EXPECT_EQ(panel.view(false), (result_view{"PASS", "", log_colour::ok, "PASS"}));
    EXPECT_EQ(panel.view(true).word, "合格");
}

TEST(ResultPanel, AFailureWithoutLinesStillSaysItHasNoReason)
{
    result_panel panel;
    // A nonzero code with an empty list still fails, and the reason falls back to a fixed text.
    panel.run_ended(3, {});
    EXPECT_EQ(panel.view(false).reason, "no reason given");
    EXPECT_EQ(panel.view(false).spoken, "FAIL: no reason given");
}

}  // namespace
}  // namespace vnt
