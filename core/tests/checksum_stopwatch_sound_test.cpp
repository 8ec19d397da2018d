/*
 * Checks byte_sum and signed_byte_sum against plain loops over several offsets and lengths. It
 * checks the stopwatch with a hand-driven clock. It checks spk with a recording player and a
 * temporary application directory that holds only ok.wav.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <numeric>
#include <vector>

#include "core/checksum.h"
#include "core/globals.h"
#include "core/sound.h"
#include "core/stopwatch.h"

namespace vnt {
namespace {

TEST(Checksum, MatchesAPlainSumAtEveryAlignmentAndLength)
{
    std::vector<std::uint8_t> data(20000);
    for (std::size_t i = 0; i < data.size(); ++i) {
        // The pattern covers byte values above 0x7F, so the signed sum differs from the plain one.
        data[i] = static_cast<std::uint8_t>(i * 7 + (i >> 8));
    }
    // Offsets 1 and 3 start off 4-byte alignment; the lengths include empty and both sides of
    // 1024.
    for (const std::size_t offset : {0, 1, 3}) {
        for (const std::size_t length : {0, 1, 1023, 1024, 1025, 19990}) {
            const auto part = std::span(data).subspan(offset, length);
            std::uint32_t signed_total = 0;
            for (const std::uint8_t b : part) {
                // Each byte is sign-extended, so 0xFF adds 0xFFFFFFFF, which subtracts 1 modulo
                // 2^32.
                signed_total += static_cast<std::uint32_t>(static_cast<std::int8_t>(b));
            }
            EXPECT_EQ(byte_sum(part), std::accumulate(part.begin(), part.end(), std::uint32_t{0}))
                << offset << " " << length;
            EXPECT_EQ(signed_byte_sum(part), signed_total) << offset << " " << length;
        }
    }
    const std::vector<std::uint8_t> blank(32768, 0xFF);
    // 32768 x 255 = 8355840 = 0x7F8000.
    EXPECT_EQ(byte_sum(blank), 0x7F8000u);
    // 32768 x (-1) = -32768, which is 0xFFFF8000 as a 32-bit unsigned value.
    EXPECT_EQ(signed_byte_sum(blank), 0xFFFF8000u);
    EXPECT_EQ(signed_byte_sum(std::vector<std::uint8_t>{0x7F, 0x80, 0x01}), 0u);  // 127 - 128 + 1
    EXPECT_EQ(checksum_text(0x0012ABCD), "0012 ABCDH");
}

TEST(Stopwatch, ReportsSecondsSinceStartWithoutStopping)
{
    auto now = std::chrono::steady_clock::time_point{};
    stopwatch watch([&] { return now; });
    // The clock moves 5 s before start(), and that time must not count.
    now += std::chrono::seconds(5);
    watch.start();
    now += std::chrono::milliseconds(1500);
    EXPECT_DOUBLE_EQ(watch.elapsed(), 1.5);
    now += std::chrono::milliseconds(500);
    EXPECT_DOUBLE_EQ(watch.elapsed(), 2.0);
    watch.start();
    // Restarting brings the elapsed time back to zero.
    EXPECT_DOUBLE_EQ(watch.elapsed(), 0.0);
}

class Sound : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process ID keeps parallel test processes from sharing the folder.
        dir_ = std::filesystem::temp_directory_path() / ("vnt_sound_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_ / "sound");
        std::ofstream(dir_ / "sound" / "ok.wav") << "RIFF";
        // work and the sound option are globals, saved here and restored in TearDown.
        saved_work_ = work;
        saved_sound_ = wusb.sound_on();
        const std::string dir = dir_.string();
        work.app_dir.fill('\0');
        // Copies at most size - 1 bytes, so the NUL-filled array stays terminated.
        std::copy_n(dir.begin(), std::min(dir.size(), work.app_dir.size() - 1), work.app_dir.begin());
        set_sound_player([this](const std::filesystem::path& p) { played_.push_back(p); });
    }
    void TearDown() override
    {
        set_sound_player(nullptr);
        work = saved_work_;
        wusb.set_sound_on(saved_sound_);
        std::filesystem::remove_all(dir_);
    }

    std::filesystem::path dir_;
    std::vector<std::filesystem::path> played_;
    work_def saved_work_;
    std::uint8_t saved_sound_ = 0;
};

TEST_F(Sound, PlaysExistingFilesOnlyWhenSoundIsOn)
{
    wusb.set_sound_on(1);
    spk(sound_ok);
    spk(sound_fail);  // no such file: nothing, no report
    // An out-of-range code gives no path, so nothing plays.
    spk(9);
    ASSERT_EQ(played_.size(), 1u);
    EXPECT_EQ(played_[0], dir_ / "sound" / "ok.wav");

    // Only the value 1 turns sound on; 2 plays nothing.
    wusb.set_sound_on(2);
    spk(sound_ok);
    EXPECT_EQ(played_.size(), 1u);
}

TEST_F(Sound, PathsOfTheFourSounds)
{
    EXPECT_EQ(sound_path(sound_fail, "/opt/app"), std::filesystem::path("/opt/app/sound/fail.wav"));
    EXPECT_EQ(sound_path(sound_login, "/opt/app"), std::filesystem::path("/opt/app/sound/login.wav"));
    EXPECT_EQ(sound_path(sound_msg, "/opt/app"), std::filesystem::path("/opt/app/sound/msg.wav"));
    // 0 and 5 lie outside the range sound_ok to sound_msg.
    EXPECT_FALSE(sound_path(0, "/opt/app"));
    EXPECT_FALSE(sound_path(5, "/opt/app"));
}

}  // namespace
}  // namespace vnt
