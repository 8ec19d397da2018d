// The start-up over a data tree with a file missing or left behind.
#include <gtest/gtest.h>

#include <fstream>

#include "app/device_change.h"
#include "app_fixture.h"
#include "core/app_dir.h"
#include "core/globals.h"
#include "core/load_messages.h"

namespace vnt::app::test {
namespace {

class StartUp : public data_tree_test {};

TEST_F(StartUp, RemovesWhatAnInterruptedDatabaseSaveLeftBehind)
{
    // A process number no process has: the save that wrote it is over.
    const auto stray = app_file_path(device_file_relative).parent_path() / ".vnt561-2147483646-Ab12Cd";
    // The stray is named like a database save's temporary, .vnt561-<pid>-<suffix>, beside the
    // database file. Start-up must still apply the device and delete it.
    std::ofstream(stray) << "partial";
    EXPECT_TRUE(start_up().device.applied);
    EXPECT_FALSE(fs::exists(stray));
}

// One parameter: what names the test instance, message is the text expected in the log, and file
// yields the path to remove.
struct missing_file {
    const char* what;
    const bi_text* message;
    // The file removed, found once the tree has loaded whole.
    fs::path (*file)();
};

fs::path database_file() { return app_file_path(device_file_relative); }
fs::path main_core_file() { return app_file_path(main_core_relative); }
// value() throws bad_optional_access when the device names no such companion file.
fs::path firmware_file() { return companion_file_path(core_folder, devi.app_file()).value(); }
fs::path register_file() { return companion_file_path(config_folder, devi.config_file()).value(); }

class StartUpStops : public StartUp, public ::testing::WithParamInterface<missing_file> {};

TEST_P(StartUpStops, AtTheMissingFileWithItsMessageAndNothingApplied)
{
    // The first start-up must succeed so the device record names its firmware and register files
    // before the path is taken.
    ASSERT_TRUE(start_up().device.applied);
    const fs::path missing = GetParam().file();
    fs::remove(missing);
    // Chip size 1 marks wusb. A failed start must not fill it from the device, so it stays 1.
    wusb.set_chip_size(1);

    const auto start = start_up();
    EXPECT_FALSE(start.device.applied);
    EXPECT_EQ(wusb.chip_size(), 1u) << "no fill after a failure";
    const bi_text& message = *GetParam().message;
    if (GetParam().message == &device_file_load_error) {
        // The language is kept in the database: both are shown.
        EXPECT_FALSE(start.database_loaded);
        EXPECT_EQ(start.device.log,
                  (log_lines{{log_colour::ng, std::string(message.en)}, {log_colour::ng, std::string(message.zh)}}));
    } else {
        // Other failures show only the English text.
        EXPECT_EQ(start.device.log, (log_lines{{log_colour::ng, std::string(message.en)}}));
    }
    // The failure names exactly the file that was removed.
    EXPECT_EQ(start.device.failed_file, missing);
}

// Each instance is named after its what field.
INSTANTIATE_TEST_SUITE_P(MissingFile, StartUpStops,
                         ::testing::Values(missing_file{"database", &device_file_load_error, database_file},
                                           missing_file{"programmer_firmware", &app_file_load_error, firmware_file},
                                           missing_file{"main_core", &main_core_load_error, main_core_file},
                                           missing_file{"register_descriptions", &config_file_load_error,
                                                        register_file}),
                         [](const auto& test) { return std::string(test.param.what); });

}  // namespace
}  // namespace vnt::app::test
