/*
 * Tests the offline-download dialog model, which edits a wusb_def job in place. open() sets the
 * control bytes and builds the view from the job, and each choice is written straight into the
 * job. close() copies the choices into an fhead_def header and zeroes the control bytes.
 * status_pass turns the worker's progress and result into status text, a bar value and a sound. It
 * reports nothing while idle, so started() comes first.
 */
#include "app/models/offline_download_dialog.h"

#include <gtest/gtest.h>

#include "core/sound.h"

namespace vnt {
namespace {

using lines = std::vector<std::string_view>;

// Fills the job fields the view reads: chip type, the five automatic step flags, the
// security-register flag, the device and maker names, and a checksum shown as "01FE 0000".
wusb_def job_with_steps(std::array<std::uint8_t, 5> auto_steps, std::uint8_t secreg)
{
    wusb_def job;
    job.set_chip_type(chip_spi_nor);
    std::ranges::copy(auto_steps, job.auto_steps().begin());
    job.set_secreg_on(secreg);
    std::ranges::copy(std::string_view("W25Q64JV"), job.device_name().begin());
    std::ranges::copy(std::string_view("Winbond"), job.manuf_name().begin());
    job.set_flash_sum(0x1FE0000);
    return job;
}

TEST(OfflineDownloadDialog, OpeningTakesTheAutomaticStepsAndTheControlMode)
{
    struct open_case {
        std::uint8_t offline_start;
        std::uint8_t ate, trigger;
        std::size_t item;
    };
    // offline_start 1 gives ate 1, trigger 0 and item 0. A value of 0 gives trigger 1 and item 1,
    // 2 gives trigger 2 and item 2, and the unknown 7 is handled like 0.
    const open_case cases[] = {{1, 1, 0, 0}, {0, 0, 1, 1}, {2, 0, 2, 2}, {7, 0, 1, 1}};
    for (const auto& c : cases) {
        wusb_def job = job_with_steps({0, 1, 1, 1, 0}, 1);
        job.set_offline_start(c.offline_start);
        offline_download_dialog dialog(job, false);
        dialog.open();
        EXPECT_EQ(job.offline_ate(), c.ate) << int{c.offline_start};
        EXPECT_EQ(job.offline_trigger(), c.trigger) << int{c.offline_start};
        const auto v = dialog.view();
        EXPECT_EQ(v.control_item, c.item);
        // Each set step flag adds its name in order, and the security-register flag adds the last
        // entry. The first step is off here and erase is disabled.
        EXPECT_EQ(v.steps, (lines{"Blank", "Program", "Verify", "WritSecurityReg"}));
        EXPECT_FALSE(v.erase_enabled);
        EXPECT_EQ(v.manufacturer, "Winbond");
        EXPECT_EQ(v.type, "W25Q64JV");
        EXPECT_EQ(v.checksum, "01FE 0000");
    }
}

TEST(OfflineDownloadDialog, ChoicesApplyAtOnceAndClosingResetsTheControlBytes)
{
    wusb_def job = job_with_steps({1, 1, 1, 1, 1}, 0);
    job.set_chip_type(chip_i2c_eeprom);
    offline_download_dialog dialog(job, true);
    dialog.open();
    auto v = dialog.view();
    EXPECT_EQ(v.steps, (lines{"擦除", "查空", "编程", "校验", "写配置"}));
    EXPECT_TRUE(v.erase_enabled);
    EXPECT_FALSE(v.check_id_enabled) << "ID check only for SPI NOR";

    // Choices are matched on the displayed Chinese item text and change the job at once. The first
    // control mode sets start 1, ate 1 and trigger 0; the second sets trigger 2.
    dialog.choose_control_mode("机台_控制");
    EXPECT_EQ(job.offline_start(), 1);
    EXPECT_EQ(job.offline_ate(), 1);
    EXPECT_EQ(job.offline_trigger(), 0);
    dialog.choose_control_mode("按键控制");
    EXPECT_EQ(job.offline_trigger(), 2);
    dialog.choose_erase("全片擦除");
    EXPECT_EQ(job.erase_mode(), 1);
    dialog.set_buzzer(true);
    EXPECT_TRUE(dialog.view().buzzer);
    // after_serial_numbers gives nothing until sn_enable is set in the job, and then gives a line
    // for the log.
    EXPECT_FALSE(dialog.after_serial_numbers());
    job.set_sn_enable(1);
    EXPECT_EQ(dialog.after_serial_numbers(), "Serial Num = Enable ");

    fhead_def head;
    // close copies offline_start (2, from the last control choice) and the erase mode into the
    // header, and zeroes ate and trigger in the job.
    dialog.close(head);
    EXPECT_EQ(job.offline_ate(), 0);
    EXPECT_EQ(job.offline_trigger(), 0);
    EXPECT_EQ(head.offline_start(), 2);
    EXPECT_EQ(head.erase_mode(), 1);
}

TEST(OfflineDownloadDialog, StatusPassFollowsProgressThenReportsTheResult)
{
    wusb_def job = job_with_steps({1, 0, 1, 1, 0}, 0);
    offline_download_dialog dialog(job, false);
    dialog.open();
    EXPECT_FALSE(dialog.status_pass({}).status) << "idle and nothing changed";
    dialog.started();

    // While a command is pending the status shows the progress; the same value a second time gives
    // no new status.
    auto update = dialog.status_pass({.pending = 10, .progress = 30});
    EXPECT_EQ(update.status, "download file Now..30% ");
    EXPECT_EQ(update.bar, 30u);
    EXPECT_FALSE(dialog.status_pass({.pending = 10, .progress = 30}).status) << "unchanged progress";

    // Progress above 99 is clamped to 99 in both the text and the bar. The bar is only sent when
    // the worker's value changes, so 130 again gives none.
    update = dialog.status_pass({.pending = 10, .progress = 130});
    EXPECT_EQ(update.status, "download file Now..99% ");
    EXPECT_EQ(update.bar, 99u);
    EXPECT_FALSE(dialog.status_pass({.pending = 10, .progress = 130}).bar) << "the worker's value is unchanged";

    // With nothing pending, the result decides the outcome: 0 reports OK with the ok sound, the
    // elapsed seconds are printed, and the dialog stops running.
    update = dialog.status_pass({.pending = 0, .result = 0, .progress = 99, .elapsed_seconds = 12.3456});
    EXPECT_EQ(update.status, "TIME: 12.3456 Sec    DownLoad file = OK! ");
    EXPECT_EQ(update.sound, sound_ok);
    EXPECT_FALSE(dialog.running());

    // A new run needs started() again before status_pass reports its result; result 4 reports Fail
    // with the fail sound.
    dialog.started();
    update = dialog.status_pass({.pending = 0, .result = 4, .progress = 99, .elapsed_seconds = 3.25});
    EXPECT_EQ(update.status, "TIME: 3.25 Sec    DownLoad file = Fail! ");
    EXPECT_EQ(update.sound, sound_fail);
}

TEST(OfflineDownloadDialog, StatusInChineseCutsTheTimeToThirteenCharacters)
{
    wusb_def job = job_with_steps({0, 0, 1, 0, 0}, 0);
    offline_download_dialog dialog(job, true);
    dialog.open();
    dialog.started();
    // The Chinese status shows 1/3 second as 0.3333333, and with the result left at its default it
    // reports success.
    const auto update = dialog.status_pass({.pending = 0, .elapsed_seconds = 1.0 / 3});
    EXPECT_EQ(update.status, "用时: 0.3333333秒    下载文件 = 成功! ");
}

}  // namespace
}  // namespace vnt
