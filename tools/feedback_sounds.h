// The four feedback sounds, synthesised as short PCM WAV files: sine tones
// with a soft attack and decay so that they neither click nor drone.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vnt {

inline constexpr std::uint32_t sound_sample_rate = 22050;

struct tone {
    double frequency_hz;
    double seconds;
};

// 16-bit mono PCM WAV of the tones played one after another.
std::vector<std::uint8_t> render_wav(std::span<const tone> tones);

struct sound_file {
    std::string name;
    std::vector<std::uint8_t> bytes;
};

// ok.wav, fail.wav, login.wav and msg.wav.
std::vector<sound_file> build_feedback_sounds();

}  // namespace vnt
