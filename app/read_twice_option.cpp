/*
 * Keeps the read-twice setting as "on" or "off" in the settings file and passes it to the engine
 * through set_read_twice.
 */
#include "app/read_twice_option.h"

#include "app/app_settings.h"
#include "engine/command_issue.h"
#include "engine/read_twice.h"

namespace vnt::app {
namespace {

constexpr std::string_view on_text = "on";

constexpr bi_text no_image{"The two reads of the chip differ: the buffer holds no image !",
                           "芯片两次读取的数据不一致：缓冲区中没有有效镜像 !"};

}  // namespace

// Any stored value other than exactly "on" counts as off.
bool stored_read_twice() { return stored_setting(setting::read_twice) == on_text; }

void use_stored_read_twice() { set_read_twice(stored_read_twice()); }

std::string keep_read_twice(bool on)
{
    set_read_twice(on);
    // The engine switches before the file is written, so it follows the new value even when
    // keeping it fails.
    return keep_setting(setting::read_twice, on ? on_text : "off");
}

log_line reads_differ_line() { return refusal_line(no_image); }

}  // namespace vnt::app
