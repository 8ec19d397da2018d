// Offline job storage and the firmware update offered on connect.
#include <algorithm>
#include <numeric>

#include "core/checksum.h"
#include "engine/firmware_check.h"
#include "engine/offline_button.h"
#include "sim_fixture.h"

namespace vnt::test {
namespace {

// Sets up a 4 MiB SPI NOR job whose offline steps match the auto steps: the buffer holds a
// counting pattern in its first MiB and 0xFF after it, and the expected flash sum is taken over
// the whole 4 MiB.
class OfflineData : public engine_test {
protected:
    void SetUp() override
    {
        engine_test::SetUp();
        sim().set("chip", "nor:size=4M,id=EF4016");
        use_chip(chip_spi_nor, 4u << 20);
        // use_chip set every auto step to 1, so after this copy every offline step is 1 as well.
        std::copy(wusb.auto_steps().begin(), wusb.auto_steps().end(), wusb.offline_steps().begin());
        // The uint8_t counter wraps every 256 bytes, so the first MiB repeats 0x00..0xFF and, for
        // example, offset 0x2345 holds 0x45.
        std::iota(UserBuff.begin(), UserBuff.begin() + (1 << 20), std::uint8_t{0});
        std::fill(UserBuff.begin() + (1 << 20), UserBuff.begin() + (4 << 20), std::uint8_t{0xFF});
        // The download compares this sum with the loaded image;
        // SumDifferentFromTheLoadedImageFails moves it by one to make that comparison fail.
        wusb.set_flash_sum(byte_sum(std::span(UserBuff).first(4u << 20)));
    }
};

TEST_F(OfflineData, DownloadStoresImageJobAndSecurityRegisters)
{
    // With security registers on, the download runs three erase, write and verify stages: the user
    // image, the option block, then 768 bytes of security register.
    wusb.set_secreg_on(1);
    wusb.set_secreg_size(768);
    // The security register data sits in UserBuff right after the 4 MiB image.
    std::fill_n(UserBuff.begin() + (4 << 20), 768, std::uint8_t{0x77});
    EXPECT_EQ(run(cmd_offline_download), 0u);
    EXPECT_EQ(messages(), (std::vector<std::string>{"DownLoad User Start..", "Erase User OK!", "Program User OK!",
                                                    "Verify User OK!", "Erase option OK!", "Write option OK!",
                                                    "Verify option OK!", "Erase Security OK!", "Write Security OK!",
                                                    "Verify Security OK!", "DownLoad User OK!"}));
    EXPECT_EQ(usb_progress_value, 100u);
    // The manual clock adds up every pause, and the download's pauses total 500 ms.
    EXPECT_EQ(clock.paused_ms, 500u);

    // The check reads the chip back and verifies only the user area, so the option and security
    // stages do not appear in its messages.
    EXPECT_EQ(run(cmd_offline_check), 0u);
    EXPECT_EQ(messages(), (std::vector<std::string>{"upLoad User Start..", "Verify User OK!", "UpLoad User OK!"}));
}

TEST_F(OfflineData, CheckFindsAChangedBuffer)
{
    ASSERT_EQ(run(cmd_offline_download), 0u);
    // Inverting the byte at 0x2345 makes the check return 0x2346, one above the changed offset.
    UserBuff[0x2345] ^= 0xFF;
    EXPECT_EQ(run(cmd_offline_check), 0x2346u);
    EXPECT_EQ(messages().back(), "Verify User Fail!");
}

TEST_F(OfflineData, SumDifferentFromTheLoadedImageFails)
{
    // The text is matched exactly as the engine prints it, and the last entry's kind is 0.
    wusb.set_flash_sum(wusb.flash_sum() + 1);
    EXPECT_EQ(run(cmd_offline_download), 4u);
    EXPECT_EQ(messages().back(), "Verify User Fials=FAIL!");
    EXPECT_EQ(msglist.entry(msglist.count() - 1).kind, 0);
}

TEST_F(OfflineData, FailedJobBlockReadBackEndsTheDownload)
{
    // A short reply while the job block is read back fails the option verify, and the download
    // returns 7.
    sim().set("faults", "short-data on=work-read");
    EXPECT_EQ(run(cmd_offline_download), 7u);
    EXPECT_EQ(messages().back(), "Verify option Fail!");
}

// The checks run in order, and the first one that fails gives the status: offline download off,
// storage too small for the 4 MiB image, then a command still pending in usb_send_func. Only when
// all of them pass is std::nullopt returned.
TEST_F(OfflineData, DownloadButtonRefusesBeforeSendingAnything)
{
    offLineDownLoad_isOn_Falg = 0;
    EXPECT_EQ(offline_download_checks().value().status, "Device can't download!");
    offLineDownLoad_isOn_Falg = 1;
    sim().set("storage", "2M");
    EXPECT_EQ(offline_download_checks().value().status, "Out of range!");
    sim().set("storage", "64M");
    usb_send_func = cmd_read;
    const auto busy = offline_download_checks().value();
    EXPECT_EQ(busy.status, "usb busy");
    EXPECT_TRUE(busy.fail_sound);
    usb_send_func = 0;
    EXPECT_EQ(offline_download_checks(), std::nullopt);
    EXPECT_EQ(offline_preparation_failed(2).status, "download APP = Fail !");
}

// The test expects the bytes 1, 2 and 4, read from the higher address down, to be the file version
// "124".
class FirmwareUpdate : public engine_test {
protected:
    void SetUp() override
    {
        engine_test::SetUp();
        mainCore_buff[0x1FFF6] = 1;
        mainCore_buff[0x1FFF5] = 2;
        mainCore_buff[0x1FFF4] = 4;
    }
};

TEST_F(FirmwareUpdate, VersionCheckByEdition)
{
    struct edition_case {
        const char* version;
        std::uint32_t result;
        std::uint8_t offline;
    };
    // An H edition one version behind returns 1 and fills both strings; an equal H version returns
    // 0; an N edition returns 0 and turns offline download off; an X edition returns 2.
    const edition_case cases[] = {{"H123", 1, 1}, {"H124", 0, 1}, {"N100", 0, 0}, {"X100", 2, 1}};
    for (const auto& c : cases) {
        sim().set("version", c.version);
        std::string current, file;
        EXPECT_EQ(comp_main_core_updta_download(current, file), c.result) << c.version;
        EXPECT_EQ(offLineDownLoad_isOn_Falg, c.offline) << c.version;
        // The version strings are only checked when an update is offered.
        if (c.result == 1) {
            EXPECT_EQ(current, "123");
            EXPECT_EQ(file, "124");
        }
    }
}

// confirm_answer is still false, so the one confirmation asked is declined and downlod_off_time
// stays 0.
TEST_F(FirmwareUpdate, DeclinedOfferChangesNothing)
{
    sim().set("version", "H123");
    engine.offer_firmware_update(false);
    ASSERT_EQ(desk.confirmations.size(), 1u);
    EXPECT_EQ(desk.confirmations[0].title, "Version message!");
    EXPECT_EQ(desk.confirmations[0].line1, "Corrent version: 123, New version: 124");
    EXPECT_EQ(desk.confirmations[0].line2, "press 'OK' to updata or press 'Candel'");
    EXPECT_EQ(downlod_off_time, 0);
}

TEST_F(FirmwareUpdate, AcceptedOfferRewritesTheFirmwareAndHoldsOff)
{
    sim().set("version", "H123");
    desk.confirm_answer = true;
    // Language 1 switches the progress messages to Chinese.
    set_job_language(1);
    TimerMsCount = 10000;
    start_trace();
    engine.offer_firmware_update(true);
    EXPECT_EQ(messages(), (std::vector<std::string>{"更新核芯文件", "核芯文件更新 = 成功！请重插USB"}));
    EXPECT_EQ(msglist.entry(1).kind, 1);
    EXPECT_EQ(downlod_off_time, 1);
    // The hold-off ends 3000 ms after the current TimerMsCount: 10000 + 3000 = 13000.
    EXPECT_EQ(engine.busbTimerTemp, 13000u);
    const auto headers = traced_headers();
    ASSERT_FALSE(headers.empty());
    // The trace shows a core write starting at 0x08040000 and, last of all, the reset into the
    // boot loader.
    EXPECT_EQ(headers.back().group, group_reset_to_boot);
    EXPECT_TRUE(std::any_of(headers.begin(), headers.end(), [](const traced_header& h) {
        return h.group == group_core_write && h.start == 0x08040000;
    }));
}

TEST_F(FirmwareUpdate, AnyAreaThatFailsToWriteEndsTheUpdateUnreported)
{
    struct area_case {
        const char* area;
        const char* fault;
    };
    // The nth counts the core erases in order: the first is the core firmware, the second the
    // application, the third its copy. The job block uses a work erase instead.
    const area_case cases[] = {
        {"core firmware", "refuse on=core-erase nth=1"},
        {"application", "refuse on=core-erase nth=2"},
        {"application copy", "refuse on=core-erase nth=3"},
        {"stand-alone job block", "refuse on=work-erase"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.area);
        // Every case resets the simulator and reconnects, so each fault meets a fresh link and the
        // same version.
        sim().reset();
        sim().set("version", "H123");
        connect();
        sim().set("faults", c.fault);
        desk.confirm_answer = true;
        TimerMsCount = 10000;
        start_trace();
        engine.offer_firmware_update(false);
        EXPECT_EQ(messages(), std::vector<std::string>{"Updata Core File"});
        // A failed area clears the connection flags but keeps the 13000 hold-off, and no reset
        // into the boot loader is ever sent.
        EXPECT_EQ(UsbConnectStatus, 0);
        EXPECT_EQ(newUsb, 0);
        EXPECT_EQ(engine.busbTimerTemp, 13000u);
        const auto headers = traced_headers();
        EXPECT_TRUE(std::none_of(headers.begin(), headers.end(),
                                 [](const traced_header& h) { return h.group == group_reset_to_boot; }));
    }
}

TEST_F(FirmwareUpdate, LockedFirmwareIsOnlyReported)
{
    // An X edition can never be upgraded, so the only confirmation says so and nothing else
    // changes.
    sim().set("version", "X123");
    desk.confirm_answer = true;
    engine.offer_firmware_update(false);
    ASSERT_EQ(desk.confirmations.size(), 1u);
    EXPECT_EQ(desk.confirmations[0].line2, "Your firmware cannot be upgraded");
    EXPECT_EQ(downlod_off_time, 0);
}

}  // namespace
}  // namespace vnt::test
