/*
 * Checks the file dialog rules: the titles and filters each dialog uses, the index-to-filter
 * mapping, when a project name gets its extension, and the last folder kept per file kind in the
 * settings file. The first two tests need no data tree. LastFolder runs on a private copy, so what
 * it writes to the settings file stays in the test's own folder.
 */
#include "app/file_dialog_rules.h"

#include <gtest/gtest.h>

#include <fstream>

#include "app/tests/app_fixture.h"
#include "files/image_commands.h"

namespace vnt::app {
namespace {

using strings = std::vector<std::string>;

TEST(FileDialogRules, DialogsAskWithTheirTitlesAndFilters)
{
    const file_dialog_setup load = image_file_dialog(false);
    EXPECT_FALSE(load.save);
    // The opening title ends in a space, and the comparison is exact.
    EXPECT_EQ(load.title, "open ");
    EXPECT_EQ(load.filters, (strings{"Bin files (*.bin)", "Intel Hex files (*.hex)", "All files (*)"}));
    EXPECT_EQ(image_file_dialog(true).title, "Save");
    EXPECT_EQ(project_file_dialog(true).filters, strings{"Tarvel V5P files (*.V5P)"});
    EXPECT_EQ(project_file_dialog(false).title, "open ");

    EXPECT_EQ(image_filter_of(0), filter_bin);
    EXPECT_EQ(image_filter_of(1), filter_hex);
    EXPECT_EQ(image_filter_of(2), filter_all);
}

TEST(FileDialogRules, AProjectNameGetsTheExtensionOnlyWhenItHasNone)
{
    // Any existing extension, in any case, stops the extension from being added. A dot in a folder
    // name does not count, because only the last path part is looked at.
    const std::pair<const char*, const char*> cases[] = {
        {"/bench/job", "/bench/job.V5P"},     {"/bench/job.V5P", "/bench/job.V5P"},
        {"/bench/job.v5p", "/bench/job.v5p"}, {"/bench/job.old", "/bench/job.old"},
        {"/bench.d/job", "/bench.d/job.V5P"},
    };
    for (const auto& [typed, written] : cases)
        EXPECT_EQ(project_save_name(typed), written) << typed;
}

class LastFolder : public test::data_tree_test {};

TEST_F(LastFolder, EachKindKeepsItsFolderInTheSettingsFileAndOtherLinesStay)
{
    // A comment line and another key are written first, to show that storing folders keeps them
    // and keeps the comment at the start.
    std::ofstream(app_dir() / settings_file_relative) << "# ours\nmaker_name = ACME\n";
    EXPECT_EQ(last_folder(file_kind::image), "");
    // An empty return means the folder was kept. The folder of the path is stored, not the file
    // name, and a space in it is accepted.
    EXPECT_EQ(keep_last_folder(file_kind::image, "/data/images/a.hex"), "");
    EXPECT_EQ(keep_last_folder(file_kind::project, "/data/jobs/line 1.V5P"), "");
    EXPECT_EQ(last_folder(file_kind::image), "/data/images");
    EXPECT_EQ(last_folder(file_kind::project), "/data/jobs");

    std::string error;
    const auto settings = load_settings(app_dir() / settings_file_relative, error);
    ASSERT_TRUE(settings) << error;
    EXPECT_EQ(settings->get(setting::maker_name), "ACME");
    EXPECT_EQ(settings->text().rfind("# ours\n", 0), 0u);
}

TEST_F(LastFolder, AFolderTheFileCannotHoldIsRefusedWithAReason)
{
    // A folder containing a newline cannot be held on one settings line. It is refused with a
    // reason and nothing is stored.
    EXPECT_NE(keep_last_folder(file_kind::image, "/data/two\nlines/a.bin"), "");
    EXPECT_EQ(last_folder(file_kind::image), "");
}

}  // namespace
}  // namespace vnt::app
