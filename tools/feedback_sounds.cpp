/*
 * Synthesises the feedback chimes. render_tone appends the samples of one note to a shared buffer.
 * render_wav plays notes end to end and wraps them in a 44-byte PCM WAV header.
 * build_feedback_sounds names the four fixed note sequences.
 */
#include "tools/feedback_sounds.h"

#include <array>
#include <cmath>
#include <cstring>
#include <numbers>

#include "core/le_record.h"

namespace vnt {

namespace {

// 35% of full scale. The two harmonic weights add to 1, so no sample exceeds about 11468 in
// magnitude and the int16 cast stays in range.
constexpr double peak_amplitude = 0.35 * 32767.0;
constexpr double attack_seconds = 0.006;

// A note with a quick attack and an exponential fade that ends near silence;
// a little second harmonic makes it sound like a chime rather than a beep.
void render_tone(std::vector<std::int16_t>& samples, const tone& t)
{
    // The duration is truncated to whole samples; 0.40 s is about 8820 samples at 22050 Hz.
    const auto count = static_cast<std::size_t>(t.seconds * sound_sample_rate);
    // The decay rate scales with the note's length, so every note ends at e^-5, about 0.7% of its
    // peak, whatever its duration.
    const double decay = 5.0 / t.seconds;
    for (std::size_t i = 0; i < count; ++i) {
        const double time = static_cast<double>(i) / sound_sample_rate;
        // A linear ramp over the first 6 ms (about 132 samples), then the exponential fade. Each
        // note restarts time at zero, so each successive note begins from silence instead of
        // jumping.
        const double envelope = std::min(1.0, time / attack_seconds) * std::exp(-decay * time);
        const double phase = 2.0 * std::numbers::pi * t.frequency_hz * time;
        const double wave = 0.8 * std::sin(phase) + 0.2 * std::sin(2.0 * phase);
        samples.push_back(static_cast<std::int16_t>(std::lround(peak_amplitude * envelope * wave)));
    }
}

}  // namespace

std::vector<std::uint8_t> render_wav(std::span<const tone> tones)
{
    std::vector<std::int16_t> samples;
    for (const auto& t : tones)
        render_tone(samples, t);

    constexpr std::uint16_t channels = 1;
    constexpr std::uint16_t bits = 16;
    constexpr std::uint16_t block_align = channels * bits / 8;
    constexpr std::size_t header_size = 44;
    const auto data_bytes = static_cast<std::uint32_t>(samples.size() * block_align);
    std::vector<std::uint8_t> out(header_size + data_bytes);
    auto* p = out.data();
    std::memcpy(p, "RIFF", 4);
    // The RIFF size counts everything after these first 8 bytes.
    store_le32(p + 4, static_cast<std::uint32_t>(out.size() - 8));
    std::memcpy(p + 8, "WAVEfmt ", 8);
    store_le32(p + 16, 16);
    store_le16(p + 20, 1);  // PCM
    store_le16(p + 22, channels);
    store_le32(p + 24, sound_sample_rate);
    // Byte rate: 22050 × 2 = 44100.
    store_le32(p + 28, sound_sample_rate * block_align);
    store_le16(p + 32, block_align);
    store_le16(p + 34, bits);
    std::memcpy(p + 36, "data", 4);
    store_le32(p + 40, data_bytes);
    for (std::size_t i = 0; i < samples.size(); ++i)
        store_le16(p + header_size + 2 * i, static_cast<std::uint16_t>(samples[i]));
    return out;
}

std::vector<sound_file> build_feedback_sounds()
{
    // Pitches of the equal-tempered scale.
    constexpr double f3 = 174.61, a3 = 220.00, g4 = 392.00, c5 = 523.25, e5 = 659.25, g5 = 783.99, c6 = 1046.50;
    constexpr std::array<tone, 3> ok{{{c5, 0.08}, {e5, 0.08}, {g5, 0.22}}};                 // rising: done
    constexpr std::array<tone, 2> fail{{{a3, 0.18}, {f3, 0.36}}};                           // falling, low: failed
    constexpr std::array<tone, 4> login{{{g4, 0.12}, {c5, 0.12}, {e5, 0.12}, {c6, 0.40}}};  // welcome chime
    constexpr std::array<tone, 2> msg{{{e5, 0.10}, {e5, 0.22}}};                            // double tap: look here
    // Each sequence is rendered afresh on every call; the ok sound runs about 0.38 s.
    return {
        {"ok.wav", render_wav(ok)},
        {"fail.wav", render_wav(fail)},
        {"login.wav", render_wav(login)},
        {"msg.wav", render_wav(msg)},
    };
}

}  // namespace vnt
