/*
 * Checks the settings file from disk and back. A missing file yields defaults, and parsing trims
 * blanks while keeping unknown keys, comments and stray lines. set refuses keys and values that
 * would break the line format, and saving leaves no temporary behind. Failed loads and saves
 * report the path and errno and leave the old file as it was.
 */
#include "app/settings_file.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <fstream>

#include "core/tests/database_fixture.h"
#include "core/tests/file_size_limit.h"

namespace vnt {
namespace {

using testing::read_file;
using testing::temp_dir;

std::string file_text(const std::filesystem::path& path)
{
    // read_file gives bytes; they are copied into a string for comparison.
    const auto bytes = read_file(path);
    return {bytes.begin(), bytes.end()};
}

TEST(SettingsFile, MissingFileGivesTheDefaults)
{
    temp_dir dir;
    std::string error;
    const auto settings = load_settings(dir.path() / settings_file_relative, error);
    ASSERT_TRUE(settings) << error;
    EXPECT_EQ(settings->get(setting::maker_name), "VANTO");
    EXPECT_EQ(settings->get(setting::update_site), "");
    // folder joins a relative value onto the base, so the default production-log under /data gives
    // /data/production-log. An absolute value such as /var/tmp/updates is returned as it stands.
    EXPECT_EQ(settings->folder(setting::production_log_folder, "/data"), "/data/production-log");
}

TEST(SettingsFile, ReadsValuesAroundBlanksAndKeepsWhatItDoesNotKnow)
{
    // Key and value lose their surrounding blanks, so "  maker_name =  ACME Tools " reads as ACME
    // Tools.
    const auto settings = settings_file::parse(
        "# our settings\n"
        "  maker_name =  ACME Tools \n"
        "future_key=42\n"
        "not a setting line\n"
        "\n"
        "download_folder = /var/tmp/updates\n");
    EXPECT_EQ(settings.get(setting::maker_name), "ACME Tools");
    EXPECT_EQ(settings.get("future_key"), "42");
    EXPECT_EQ(settings.folder(setting::download_folder, "/data"), "/var/tmp/updates");

    auto changed = settings;
    ASSERT_TRUE(changed.set(setting::maker_name, "Other"));
    ASSERT_TRUE(changed.set(setting::update_site, "https://example.org"));
    // Writing back puts every key line in key = value form, even the unknown future_key. Other
    // lines keep their place, and new keys are appended at the end.
    EXPECT_EQ(changed.text(),
              "# our settings\n"
              "maker_name = Other\n"
              "future_key = 42\n"
              "not a setting line\n"
              "\n"
              "download_folder = /var/tmp/updates\n"
              "update_site = https://example.org\n");
}

TEST(SettingsFile, RefusesValuesThatWouldBreakTheFile)
{
    settings_file settings;
    // Refused: a newline in a value, = in a key, an empty key, a key starting with # and a key
    // with a leading space. None of these would read back as the same pair.
    for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
             {"maker_name", "two\nlines"}, {"bad=key", "x"}, {"", "x"}, {"#comment", "x"}, {" maker_name", "x"}}) {
        EXPECT_FALSE(settings.set(key, value)) << key << " / " << value;
    }
    // Nothing refused reaches the text, and the default stays.
    EXPECT_EQ(settings.text(), "");
    EXPECT_EQ(settings.get(setting::maker_name), "VANTO");
}

TEST(SettingsFile, SavesAndReadsBack)
{
    temp_dir dir;
    const auto path = dir.path() / settings_file_relative;
    std::ofstream(path) << "kept = yes\n";
    std::string error;
    auto settings = load_settings(path, error);
    ASSERT_TRUE(settings) << error;
    ASSERT_TRUE(settings->set(setting::production_log_folder, "logs"));
    ASSERT_EQ(save_settings(*settings, path), std::nullopt);
    EXPECT_EQ(file_text(path), "kept = yes\nproduction_log_folder = logs\n");
    const auto again = load_settings(path, error);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->folder(setting::production_log_folder, "/d"), "/d/logs");
    // Only the settings file is left in the folder, so the save's temporary was removed.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "no temporary left";
}

TEST(SettingsFile, FailuresLeaveTheFileAndSayWhy)
{
    temp_dir dir;
    std::string error;
    // A directory cannot be loaded, and the error text must be filled.
    EXPECT_FALSE(load_settings(dir.path(), error)) << "a folder is no settings file";
    EXPECT_NE(error, "");

    settings_file changed;
    changed.set(setting::maker_name, "New");
    const auto missing = dir.path() / "missing" / settings_file_relative;
    // A missing parent folder gives ENOENT with the path. A directory at the target is refused
    // with errno 0 and refused_target::directory, and it stays a directory.
    EXPECT_EQ(save_settings(changed, missing), (save_failure{missing, ENOENT}));
    std::filesystem::create_directory(dir.path() / "taken");
    EXPECT_EQ(save_settings(changed, dir.path() / "taken"),
              (save_failure{dir.path() / "taken", 0, refused_target::directory}));
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "taken"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "no temporary left";

    const auto path = dir.path() / settings_file_relative;
    std::ofstream(path) << "maker_name = Old\n";
    // Each simulated broken save must end with its expected status and leave the earlier contents
    // whole.
    for (const auto how : testing::broken_saves) {
        const int status = testing::save_past_limit(how, 4, [&] { return !save_settings(changed, path); });
        EXPECT_EQ(status, testing::broken_status(how)) << testing::name_of(how);
        EXPECT_EQ(file_text(path), "maker_name = Old\n") << testing::name_of(how);
    }
    // Read and execute only on the folder keep new files from being made there, and permissions
    // are restored before the checks so the folder can still be removed. Root ignores these bits,
    // so the check runs only for other users.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const auto failure = save_settings(changed, path);
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
    if (::geteuid() != 0) {
        EXPECT_EQ(failure, (save_failure{path, EACCES}));
        EXPECT_EQ(file_text(path), "maker_name = Old\n");
    }
}

}  // namespace
}  // namespace vnt
