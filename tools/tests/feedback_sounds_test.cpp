/*
 * Checks that build_feedback_sounds gives four mono 16-bit PCM WAV files with a 44-byte header,
 * sizes that agree with the file length, lengths between 0.2 and 1 second, and no two alike. A
 * second test renders one tone with render_wav and checks that it starts at zero, ends near zero,
 * and peaks loud but below full scale.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>

#include "core/le_record.h"
#include "tools/feedback_sounds.h"

namespace vnt {
namespace {

// The four-character chunk ID starting at offset.
std::string_view tag_at(const std::vector<std::uint8_t>& wav, std::size_t offset)
{
    return {reinterpret_cast<const char*>(wav.data() + offset), 4};
}

// Samples follow the 44-byte header as two-byte little-endian signed values.
std::int16_t sample(const std::vector<std::uint8_t>& wav, std::size_t index)
{
    return static_cast<std::int16_t>(load_le16(wav.data() + 44 + 2 * index));
}

TEST(FeedbackSounds, AreShortPcmWavFilesWithConsistentSizes)
{
    const auto sounds = build_feedback_sounds();
    ASSERT_EQ(sounds.size(), 4u);
    const std::array<std::string_view, 4> names{"ok.wav", "fail.wav", "login.wav", "msg.wav"};
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        const auto& wav = sounds[i].bytes;
        SCOPED_TRACE(sounds[i].name);
        EXPECT_EQ(sounds[i].name, names[i]);
        ASSERT_GT(wav.size(), 44u);
        EXPECT_EQ(tag_at(wav, 0), "RIFF");
        // The RIFF size excludes the 8 bytes of its own ID and size field.
        EXPECT_EQ(load_le32(wav.data() + 4), wav.size() - 8);
        EXPECT_EQ(tag_at(wav, 8), "WAVE");
        EXPECT_EQ(tag_at(wav, 12), "fmt ");
        EXPECT_EQ(load_le32(wav.data() + 16), 16u);
        EXPECT_EQ(load_le16(wav.data() + 20), 1);  // PCM
        EXPECT_EQ(load_le16(wav.data() + 22), 1);  // mono
        EXPECT_EQ(load_le32(wav.data() + 24), sound_sample_rate);
        // Byte rate is the sample rate times 2 bytes per mono 16-bit sample; block align is those
        // 2 bytes.
        EXPECT_EQ(load_le32(wav.data() + 28), sound_sample_rate * 2);
        EXPECT_EQ(load_le16(wav.data() + 32), 2);
        EXPECT_EQ(load_le16(wav.data() + 34), 16);
        EXPECT_EQ(tag_at(wav, 36), "data");
        const auto data_bytes = load_le32(wav.data() + 40);
        EXPECT_EQ(data_bytes, wav.size() - 44);
        // Seconds are data bytes over 2 bytes per sample over the rate.
        const double seconds = data_bytes / 2.0 / sound_sample_rate;
        EXPECT_GT(seconds, 0.2);
        EXPECT_LT(seconds, 1.0);
    }
    for (std::size_t i = 0; i + 1 < sounds.size(); ++i)
        for (std::size_t j = i + 1; j < sounds.size(); ++j)
            EXPECT_NE(sounds[i].bytes, sounds[j].bytes);
}

TEST(FeedbackSounds, StartAndEndSilentAndNeverClip)
{
    // One 440 Hz tone lasting 0.2 s, so 0.2 × rate samples are expected, truncated.
    const std::array<tone, 1> note{{{440.0, 0.2}}};
    const auto wav = render_wav(note);
    const std::size_t count = (wav.size() - 44) / 2;
    ASSERT_EQ(count, static_cast<std::size_t>(0.2 * sound_sample_rate));
    EXPECT_EQ(sample(wav, 0), 0);
    // The last sample must be within 400 of zero, so the sound fades out.
    EXPECT_LT(std::abs(sample(wav, count - 1)), 400);
    int peak = 0;
    for (std::size_t i = 0; i < count; ++i)
        peak = std::max(peak, std::abs(static_cast<int>(sample(wav, i))));
    EXPECT_GT(peak, 5000);
    // A peak below 32767 means no sample reached the int16 maximum.
    EXPECT_LT(peak, 32767);
}

}  // namespace
}  // namespace vnt
