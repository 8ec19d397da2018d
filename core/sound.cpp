/*
 * Keeps one installed player under a mutex. spk checks the job block's sound option and builds the
 * file path from the application directory. It plays only an existing regular file. The lock is
 * held while the player runs, so the player cannot be replaced mid-call.
 */
#include "core/sound.h"

#include <mutex>
#include <system_error>
#include <utility>

#include "core/globals.h"
#include "core/text_convert.h"

namespace vnt {
namespace {

std::mutex player_lock;
sound_player player;

}  // namespace

void set_sound_player(sound_player new_player)
{
    const std::lock_guard lock(player_lock);
    player = std::move(new_player);
}

std::optional<std::filesystem::path> sound_path(int n, std::string_view app_dir)
{
    constexpr const char* files[] = {"ok.wav", "fail.wav", "login.wav", "msg.wav"};
    if (n < sound_ok || n > sound_msg) {
        return std::nullopt;
    }
    // Codes 1-4 index the table from 0; for example, sound_login (3) gives login.wav.
    return std::filesystem::path(app_dir) / "sound" / files[n - 1];
}

void spk(int n)
{
    if (wusb.sound_on() != 1) {
        return;
    }
    const auto path = sound_path(n, charTosys(work.app_dir));
    std::error_code error;
    if (!path || !std::filesystem::is_regular_file(*path, error)) {
        return;
    }
    const std::lock_guard lock(player_lock);
    if (player) {
        player(*path);
    }
}

}  // namespace vnt
