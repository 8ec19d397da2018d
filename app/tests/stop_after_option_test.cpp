/*
 * Checks that the mass-production stop count is kept as mass_stop_after in the settings file,
 * appended after the lines already there. A stored value that is not a plain count reads as 0,
 * meaning no limit.
 */
#include "app/stop_after_option.h"

#include <fstream>

#include "app/settings_file.h"
#include "app/tests/app_fixture.h"
#include "core/database.h"

namespace vnt::app::test {
namespace {

class StopAfterOption : public data_tree_test {
protected:
    // Replaces the whole settings file with text.
    void write_conf(const std::string& text) { std::ofstream(app_dir() / settings_file_relative) << text; }
    std::string read_conf() const
    {
        std::ifstream in(app_dir() / settings_file_relative);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

TEST_F(StopAfterOption, KeptInTheSettingsFileBesideOtherLines)
{
    write_conf("# kept\nmaker_name = Someone\n");
    EXPECT_EQ(stored_stop_after(), 0u) << "no limit until set";
    // An empty text means the count was stored.
    EXPECT_EQ(keep_stop_after(3), "");
    EXPECT_EQ(stored_stop_after(), 3u);
    EXPECT_EQ(read_conf(), "# kept\nmaker_name = Someone\nmass_stop_after = 3\n");
}

TEST_F(StopAfterOption, AValueThatIsNoCountMeansNoLimit)
{
    // Negative, suffixed, hex and large values all read as 0, even 1000000.
    for (const char* value : {"-1", "3 chips", "0x10", "1000000", "99999999999"}) {
        write_conf(std::string("mass_stop_after = ") + value + "\n");
        EXPECT_EQ(stored_stop_after(), 0u) << value;
    }
}

}  // namespace
}  // namespace vnt::app::test
