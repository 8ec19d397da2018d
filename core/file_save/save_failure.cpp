/*
 * Turns a save_failure into text. An ordinary failure gets the system's description of its errno.
 * A refused target gets a fixed phrase for its kind, in English or Chinese.
 */
#include "core/file_save/save_failure.h"

#include <string_view>
#include <system_error>

namespace vnt {
namespace {

struct refusal_text {
    std::string_view en;
    std::string_view zh;
};

refusal_text refusal(refused_target kind)
{
    switch (kind) {
    case refused_target::directory: return {"it is a folder, not a regular file", "这是文件夹，不是普通文件"};
    case refused_target::device: return {"it is a device, not a regular file", "这是设备，不是普通文件"};
    case refused_target::fifo: return {"it is a FIFO, not a regular file", "这是管道 (FIFO)，不是普通文件"};
    case refused_target::socket: return {"it is a socket, not a regular file", "这是套接字，不是普通文件"};
    case refused_target::other: return {"it is not a regular file", "这不是普通文件"};
    // none gives empty text, but save_failure_reason only looks up refused kinds other than none.
    case refused_target::none: break;
    }
    return {};
}

}  // namespace

std::string save_failure_reason(const save_failure& failure, bool chinese)
{
    if (failure.refused == refused_target::none) {
        // The system's wording does not change with `chinese`. ENOENT gives "No such file or
        // directory" either way.
        return std::generic_category().message(failure.error);
    }
    const refusal_text text = refusal(failure.refused);
    return std::string(chinese ? text.zh : text.en);
}

}  // namespace vnt
