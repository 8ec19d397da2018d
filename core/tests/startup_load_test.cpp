/*
 * Tests of load_startup_state, which loads the device database, the app image, the main core and
 * the configuration file, then prepares the job and clears the user buffer. It returns an empty
 * log on success, or red lines carrying the failing file's message. Each failure case presets
 * wusb's chip size to 1 to show that no part of the job was filled. The fixture installs one chip
 * in a temporary app folder with buffer clearing on.
 */
#include "core/startup_load.h"

#include <gtest/gtest.h>

#include "core/globals.h"
#include "core/load_messages.h"
#include "database_fixture.h"

namespace vnt {
namespace {

using namespace vnt::testing;

class StartupLoad : public ::testing::Test {
protected:
    // One chip with configuration registers and a security-register area;
    // `language` is the header's language byte.
    void install(std::uint8_t language)
    {
        device_def chip = make_device("W25Q80 [SOP8]");
        chip.set_chip_size(8192);
        chip.set_config_count(2);
        chip.set_has_secreg(1);
        chip.set_secreg_size(768);
        std::ranges::copy(std::array<std::uint8_t, 3>{0x02, 0x60, 0x00}, chip.cfg_default().begin());
        auto db = make_database({{"Winbond", {chip}}});
        edit_header(db, [&](fhead_def& h) {
            h.set_language(language);
            h.set_clear_buff(1);
        });
        app.write(device_file_relative, db);
        app.write("Core/app.bin", std::vector<std::uint8_t>(65536, 1));
        app.write(main_core_relative, std::vector<std::uint8_t>(131072, 2));
        app.write("Config/chip.cfg", std::vector<std::uint8_t>(40, 3));
    }

    temp_app_dir app;
};

TEST_F(StartupLoad, LoadsEverythingAndPreparesTheJob)
{
    install(0);
    std::fill_n(UserBuff.begin(), 10000, 0x00);

    // An empty log is the success result, and chip size 8192 shows the job was filled from the
    // installed record.
    EXPECT_TRUE(load_startup_state().empty());
    EXPECT_EQ(wusb.chip_size(), 8192u);
    // cfg_bytes[1] holds 0x60, the record's second default byte, not a 3 from chip.cfg; CfgFileLen
    // still records the file's 40 bytes.
    EXPECT_EQ(wusb.cfg_bytes()[1], 0x60);
    EXPECT_EQ(CfgFileLen, 40u);
    EXPECT_EQ(app_buff[0], 1);
    EXPECT_EQ(mainCore_buff[0], 2);
    // With clear_buff 1 and a security-register area, 8192 + 768 = 8960 of the 10000 zeroed bytes
    // must become 0xFF.
    EXPECT_EQ(std::count(UserBuff.begin(), UserBuff.begin() + 10000, 0xFF), 8192 + 768);
}

TEST_F(StartupLoad, RemovesWhatAnInterruptedDatabaseSaveLeftBehind)
{
    install(0);
    // A process number no process has: the save that wrote it is over.
    const auto stray = app.path() / "device" / "vanto32.dev.tmp-2147483646-Ab12Cd";
    write_file(stray, std::vector<std::uint8_t>(10, 0));
    EXPECT_TRUE(load_startup_state().empty());
    EXPECT_FALSE(std::filesystem::exists(stray));
}

TEST_F(StartupLoad, StoredSelectionThatCannotBeAChipIsRefusedByName)
{
    device_def chip = make_device("HUGE [SOP8]");
    // 1 GiB is past the 512 MiB bound. With language 1 the refusal is in Chinese and names the
    // size 1073741824.
    chip.set_chip_size(1u << 30);
    auto db = make_database({{"Maker", {chip}}});
    edit_header(db, [](fhead_def& h) { h.set_language(1); });
    app.write(device_file_relative, db);
    wusb.set_chip_size(1);

    const auto failure = load_startup_state();
    ASSERT_EQ(failure.size(), 1u);
    EXPECT_EQ(failure[0].colour, log_colour::ng);
    EXPECT_NE(failure[0].text.find("芯片容量 1073741824"), std::string::npos) << failure[0].text;
    EXPECT_EQ(wusb.chip_size(), 1u) << "nothing applied";
}

struct startup_failure {
    const char* what;
    const char* missing;  // file removed after installing
    std::uint8_t language;
    log_lines expected;
};

// Reuses install from the fixture, so each case starts from a full installation with one file then
// removed.
class StartupFailure : public StartupLoad, public ::testing::WithParamInterface<startup_failure> {};

TEST_P(StartupFailure, StopsWithTheFilesMessage)
{
    install(GetParam().language);
    std::filesystem::remove(app.path() / GetParam().missing);
    wusb.set_chip_size(1);  // no fill happens after a failure

    // The whole log must match, so a failing file adds no other lines.
    EXPECT_EQ(load_startup_state(), GetParam().expected);
    EXPECT_EQ(wusb.chip_size(), 1u);
}

log_line red(std::string_view text)
{
    return {log_colour::ng, std::string(text)};
}

INSTANTIATE_TEST_SUITE_P(
    MissingFile, StartupFailure,
    ::testing::Values(
        startup_failure{"database_in_both_languages", device_file_relative, 0,
                        {red(device_file_load_error.en), red(device_file_load_error.zh)}},
        startup_failure{"app_file_in_chinese", "Core/app.bin", 1, {red(app_file_load_error.zh)}},
        startup_failure{"main_core_in_english", main_core_relative, 0, {red(main_core_load_error.en)}},
        startup_failure{"config_file", "Config/chip.cfg", 0, {red(config_file_load_error.en)}}),
    [](const auto& test) { return std::string(test.param.what); });

}  // namespace
}  // namespace vnt
