/*
 * Tests uid_encryption_dialog, which reads and writes the UID-encryption settings in the job
 * through uid_settings and writes the computed value into the chip image. open() sets defaults
 * when the feature is off. select_algorithm sets the value length and a default address. ok()
 * checks the settings in a fixed order. On refusal it returns a warning box and changes nothing.
 * On success it writes the value to the image, the job and the output text. Some tests write job
 * fields by raw byte offset to reach states the dialog would not produce.
 */
#include "features/uid_encryption.h"

#include <gtest/gtest.h>

#include <vector>

namespace vnt {
namespace {

// A 4096-byte chip (0x1000) with a 768-byte security area (0x300), so the area spans
// 0x1000..0x12FF.
constexpr std::uint32_t chip = 4096;
constexpr std::uint32_t security = 768;

class UidDialog : public ::testing::Test {
protected:
    // The image holds the chip plus 3072 bytes, all 0xFF, and the UID is 1 to 8.
    UidDialog() : image(chip + 3072, 0xFF)
    {
        job.set_chip_size(chip);
        job.set_secreg_size(security);
        const std::uint8_t uid[8] = {1, 2, 3, 4, 5, 6, 7, 8};
        std::copy(std::begin(uid), std::end(uid), uid_settings::uid(job).begin());
    }

    // The dialog opened with the feature on and `algorithm` chosen.
    uid_encryption_dialog opened(std::uint8_t algorithm)
    {
        // open() runs before enabling, so its feature-off defaults apply first.
        uid_encryption_dialog dialog(job, image);
        dialog.open();
        dialog.set_enabled(true);
        dialog.select_algorithm(algorithm);
        return dialog;
    }

    wusb_def job;
    std::vector<std::uint8_t> image;
};

TEST_F(UidDialog, OpeningWithTheFeatureOffSetsDefaults)
{
    uid_encryption_dialog dialog(job, image);
    job.put_u8(989, 1);
    dialog.open();
    EXPECT_EQ(uid_settings::uid_count(job), 8);
    EXPECT_EQ(uid_settings::value_length(job), 16);
    // The 16-byte value sits at the chip's end: 4096 - 16 = 4080.
    EXPECT_EQ(uid_settings::address(job), chip - 16);
    // open() clears the byte that was set before it.
    EXPECT_EQ(uid_settings::locked(job), 0);
    EXPECT_EQ(dialog.uid_count_text(), "8-Bytes(64-Bits)");
    EXPECT_EQ(dialog.flash_range_text(), "0000 0000-0000 0FFF");
    // No security range is shown until the security area is switched on.
    EXPECT_FALSE(dialog.security_range_text());
    job.set_secreg_on(1);
    EXPECT_EQ(dialog.security_range_text(), "0000 1000-0000 12FF");
}

TEST_F(UidDialog, AlgorithmSetsLengthKeyAndAddress)
{
    uid_encryption_dialog dialog = opened(uid_sha256);
    EXPECT_EQ(uid_settings::value_length(job), 32);
    EXPECT_EQ(dialog.length_text(), "32-Bytes");
    // A 32-byte value moves the default address to 4096 - 32 = 4064.
    EXPECT_EQ(uid_settings::address(job), chip - 32);
    EXPECT_TRUE(dialog.key_box_enabled());
    dialog.select_algorithm(uid_copy);
    EXPECT_FALSE(dialog.key_box_enabled());
    dialog.set_address(7);
    dialog.default_address();
    EXPECT_EQ(uid_settings::address(job), chip - 16);  // as remembered when opened
}

TEST_F(UidDialog, OkRefusalsInOrder)
{
    struct refusal_case {
        bool enabled;
        std::uint8_t algorithm;
        std::uint32_t address;
        bool secreg;
        bool zero_uid;
        const char* warning;
    };
    // The rows follow the order of the checks. When several faults are present, such as the zero
    // UID in the first rows, only the earliest is reported. chip - 31 + 32 = 4097 overruns the
    // 4096-byte chip. With the security area on, chip + security - 31 + 32 = 4865 overruns its end
    // at 4864.
    const refusal_case cases[] = {
        {false, uid_sha256, chip - 32, false, true, "Encryption SW ==off !"},
        {true, uid_none, chip - 32, false, true, "Encryption Type ==NULL !"},
        {true, 9, chip - 32, false, false, "Encryption Type == Error !"},
        {true, uid_sha256, chip - 31, false, true, "Save Address == Error !"},
        {true, uid_sha256, chip - 31, true, true, "Save Address2 == Error !"},
        {true, uid_sha256, chip + security - 31, true, false, "Save Address2 == Error !"},
        {true, uid_sha256, 0xFFFFFFF0, true, false, "Save Address == Error !"},  // outside the buffer
        {true, uid_sha256, chip - 32, false, true, "Device Uid == NULL !"},
        {true, uid_md5, chip - 16, false, false, "MD5 KEY == NULL !"},
    };
    for (const auto& c : cases) {
        wusb_def fresh = job;
        fresh.put_u8(988, c.enabled ? 1 : 0);
        fresh.put_u8(990, c.algorithm);
        fresh.put_u8(991, 32);
        fresh.put_u32(996, c.address);
        fresh.set_secreg_on(c.secreg ? 1 : 0);
        if (c.zero_uid)
            std::fill(uid_settings::uid(fresh).begin(), uid_settings::uid(fresh).end(), std::uint8_t{0});
        const wusb_def before = fresh;
        const std::vector<std::uint8_t> image_before = image;
        uid_encryption_dialog dialog(fresh, image);
        const uid_ok_result result = dialog.ok();
        EXPECT_FALSE(result.written) << c.warning;
        EXPECT_EQ(result.box.title, "WARNING");
        EXPECT_EQ(result.box.line1, c.warning);
        // A refusal must leave both the job and the image as they were.
        EXPECT_EQ(fresh, before) << c.warning;
        EXPECT_EQ(image, image_before) << c.warning;
    }
}

TEST_F(UidDialog, AcceptedAddresses)
{
    job.set_secreg_on(1);
    for (const std::uint8_t algorithm : {uid_copy, uid_md5, uid_sha1, uid_sha256, uid_xors}) {
        // Three addresses are accepted for every algorithm: 0, the chip's end where the security
        // area starts, and the last 32 bytes of that area, ending at 4864.
        for (const std::uint32_t address : {std::uint32_t{0}, chip, chip + security - 32}) {
            uid_encryption_dialog dialog = opened(algorithm);
            dialog.set_key("k");
            dialog.set_address(address);
            EXPECT_TRUE(dialog.ok().written) << int(algorithm) << " at " << address;
        }
    }
}

TEST_F(UidDialog, WritesValueKeyAndResult)
{
    uid_encryption_dialog dialog = opened(uid_md5);
    dialog.set_key("abc");
    const uid_ok_result result = dialog.ok();
    ASSERT_TRUE(result.written);
    EXPECT_EQ(result.box.title, "Notice（通知）");

    const std::vector<std::uint8_t> md5{0x68, 0x9E, 0x31, 0x54, 0x5E, 0xD3, 0xFC, 0x79,
                                        0x15, 0x4C, 0x69, 0x09, 0xFA, 0xA3, 0xA5, 0x40};
    // The MD5 of the UID followed by "abc" lands at 4096 - 16, and the byte before it is
    // untouched.
    EXPECT_TRUE(std::equal(md5.begin(), md5.end(), image.begin() + (chip - 16)));
    EXPECT_EQ(image[chip - 17], 0xFF);
    EXPECT_TRUE(std::equal(md5.begin(), md5.end(), uid_settings::value(job).begin()));
    EXPECT_EQ(uid_settings::key_length(job), 3);
    EXPECT_EQ(std::string(uid_settings::key(job).begin(), uid_settings::key(job).end()), "abc");
    EXPECT_EQ(uid_settings::result(job), 1);
    // The output text is each byte in upper-case hex followed by a blank.
    EXPECT_EQ(dialog.output_text(), "68 9E 31 54 5E D3 FC 79 15 4C 69 09 FA A3 A5 40 ");

    dialog.select_algorithm(uid_copy);
    ASSERT_TRUE(dialog.ok().written);
    // The copy algorithm keeps no key, so the key length is 0.
    EXPECT_EQ(uid_settings::key_length(job), 0);
    EXPECT_EQ(job.u8(1000), 0);
    // For copy, the blank comes before each byte instead, and the 8 UID bytes go to the chip's
    // last 8 bytes.
    EXPECT_EQ(dialog.output_text(), " 01 02 03 04 05 06 07 08");
    EXPECT_EQ(image[chip - 8], 1);

    dialog.cancel();
    // cancel() stores result 2, where a successful ok() stored 1.
    EXPECT_EQ(uid_settings::result(job), 2);
}

TEST_F(UidDialog, OnlyTheFirstEightUidBytesCount)
{
    uid_encryption_dialog dialog = opened(uid_xors);
    dialog.select_uid_count("16-Bytes(128-Bits)");
    ASSERT_TRUE(dialog.ok().written);
    const std::vector<std::uint8_t> first(uid_settings::value(job).begin(), uid_settings::value(job).end());
    // Changing a UID byte past the eighth leaves the value unchanged, though all 16 bytes are
    // shown at 3 characters each.
    uid_settings::uid(job)[12] = 0x55;
    ASSERT_TRUE(dialog.ok().written);
    EXPECT_TRUE(std::equal(first.begin(), first.end(), uid_settings::value(job).begin()));
    EXPECT_EQ(dialog.uid_text().size(), 16u * 3);
}

TEST(UidKey, LimitedToThirtyTwoBytesOnCharacterBoundaries)
{
    const std::string ascii33(33, 'k');
    // Keys are limited to 32 bytes, and cut reports whether anything was dropped.
    EXPECT_EQ(limit_uid_key(ascii33).text, std::string(32, 'k'));
    EXPECT_TRUE(limit_uid_key(ascii33).cut);
    EXPECT_FALSE(limit_uid_key(std::string(32, 'k')).cut);

    const std::string mixed = std::string(31, 'k') + "中";  // 31 + 3 bytes
    // 31 ASCII bytes plus a 3-byte character would make 34, so the whole character is dropped
    // rather than split.
    EXPECT_EQ(limit_uid_key(mixed).text, std::string(31, 'k'));
    EXPECT_TRUE(limit_uid_key(mixed).cut);
    // Two characters of 6 bytes in all fit unchanged.
    EXPECT_EQ(limit_uid_key("中文").text, "中文");
}

TEST(UidEntry, LockClearAndReport)
{
    wusb_def job;
    job.put_u8(989, 1);
    EXPECT_TRUE(uid_settings_locked(job));
    EXPECT_EQ(uid_lock_question().title, "Encryption IS Lock!");
    job.put_u8(1111, 0x42);
    job.put_u8(1112, 0x42);
    // Clearing unlocks the settings and zeroes byte 1111 but not byte 1112.
    uid_clear_settings(job);
    EXPECT_FALSE(uid_settings_locked(job));
    EXPECT_EQ(job.u8(1111), 0);
    EXPECT_EQ(job.u8(1112), 0x42);

    // The report is empty while the feature is off.
    EXPECT_TRUE(uid_report(job).empty());
    job.put_u8(988, 1);
    job.put_u8(990, uid_sha256);
    job.put_u8(991, 2);
    job.put_u8(993, 3);
    job.put_u8(994, 8);
    job.put_u32(996, 0x12345678);
    job.put_u8(1048, 0xAB);
    // The algorithm and its value length appear as SHA256 and 32-Bytes, the address is grouped as
    // 0x1234 5678, and the key is masked with asterisks.
    const log_lines expected{
        {log_colour::info, "SYSTEM: VNT-561"},
        {log_colour::ng, "Type   : SHA256"},
        {log_colour::ng, "format : 32-Bytes"},
        {log_colour::ng, "Address: 0x1234 5678"},
        {log_colour::ok, "UID NUM:  00 00 00 00 00 00 00 00"},
        {log_colour::ok, "KEY NUM:  ***"},
        {log_colour::ok, "Encryption: AB 00"},
        {log_colour::info, "UID encryption: OK "},
    };
    EXPECT_EQ(uid_report(job), expected);
}

}  // namespace
}  // namespace vnt
