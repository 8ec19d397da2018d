// Feedback sounds. The front end installs a player; without one, and when
// the job block's sound option is off, nothing is played.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

namespace vnt {

enum sound_code : int {
    sound_ok = 1,     // stand-alone download passed
    sound_fail = 2,   // stand-alone download failed or refused
    sound_login = 3,  // start-up animation
    sound_msg = 4,    // a message box opens
};

// Starts playing a file asynchronously, cutting off any sound still playing.
using sound_player = std::function<void(const std::filesystem::path&)>;
void set_sound_player(sound_player player);

// The file of sound `n` under the application directory; nothing for other numbers.
std::optional<std::filesystem::path> sound_path(int n, std::string_view app_dir);

// Plays sound `n` when wusb.sound_on() is 1 and its file exists under the
// application directory in `work`.
void spk(int n);

}  // namespace vnt
