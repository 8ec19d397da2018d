/*
 * Keeps the lock's state as the stored hash, read from the settings at construction and changed in
 * memory only after the settings file has taken the new value, so memory and file agree after
 * every outcome.
 */
#include "app/production_lock.h"

#include "app/app_settings.h"
#include "app/password_hash.h"
#include "engine/texts.h"

namespace vnt::app {
namespace {

constexpr bi_text locked_line{"Locked for production: only the Auto page works until File > Unlock.",
                              "已锁定为生产模式：解除锁定（文件 > 解除锁定）之前只有自动烧录页可用。"};
constexpr bi_text unlocked_line{"Unlocked: every control works again.", "已解除锁定：所有功能恢复可用。"};
constexpr bi_text no_password{"Enter a password: the window is not locked.", "请输入密码：窗口未锁定。"};
constexpr bi_text passwords_differ{"The two passwords differ: the window is not locked.",
                                   "两次输入的密码不一致：窗口未锁定。"};
constexpr bi_text not_hashed{"The password could not be hashed: the window is not locked.",
                             "无法计算密码的散列值：窗口未锁定。"};
constexpr bi_text wrong_password{"Wrong password: the window stays locked.", "密码错误：窗口保持锁定。"};

// Refusals are red log lines with done false; the string overload passes the settings store's own
// reason as given.
lock_outcome refused(const bi_text& why) { return {false, {log_colour::ng, std::string(pick(why))}}; }
lock_outcome refused(std::string why) { return {false, {log_colour::ng, std::move(why)}}; }

}  // namespace

production_lock::production_lock() : stored_hash_(stored_setting(setting::production_lock)) {}

lock_outcome production_lock::lock(std::string_view password, std::string_view again)
{
    // The cheap checks come first; the slow hash is computed only once both entries agree.
    if (password.empty())
        return refused(no_password);
    if (password != again)
        return refused(passwords_differ);
    const auto hash = hash_password(password);
    if (!hash)
        return refused(not_hashed);
    // The settings file is written before stored_hash_ changes, so a failed write leaves the
    // window unlocked both in memory and on disk.
    if (std::string why = keep_setting(setting::production_lock, *hash); !why.empty())
        return refused(std::move(why));
    stored_hash_ = *hash;
    return {true, {log_colour::info, std::string(pick(locked_line))}};
}

lock_outcome production_lock::unlock(std::string_view password)
{
    // An unlocked window holds an empty hash, which parse refuses, so unlock then reports a wrong
    // password.
    if (!password_matches(stored_hash_, password))
        return refused(wrong_password);
    // The setting is cleared with an empty value, and the lock lifts in memory only once that
    // write succeeds.
    if (std::string why = keep_setting(setting::production_lock, {}); !why.empty())
        return refused(std::move(why));
    stored_hash_.clear();
    return {true, {log_colour::info, std::string(pick(unlocked_line))}};
}

}  // namespace vnt::app
