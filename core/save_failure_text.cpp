/*
 * Builds the failure text from the escaped path and the reason, and prefixes the bilingual
 * save-failed text for a red log line.
 */
#include "core/save_failure_text.h"

#include "core/bi_text.h"
#include "core/printable_text.h"

namespace vnt {
namespace {

constexpr bi_text save_failed{"Save file = fail ! ", "保存文件 = 失败 ! "};

}  // namespace

std::string save_failure_text(const save_failure& failure, bool chinese)
{
    return printable(failure.path.string()) + ": " + save_failure_reason(failure, chinese);
}

log_line save_failed_line(const save_failure& failure, bool chinese)
{
    return {log_colour::ng, std::string(save_failed.text(chinese)) + save_failure_text(failure, chinese)};
}

}  // namespace vnt
