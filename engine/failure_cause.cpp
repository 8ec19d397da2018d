/*
 * Maps the link's recorded failure cause to a text in both languages. It then picks the line in
 * the current language that a front end adds after a failed command.
 */
#include "engine/failure_cause.h"

namespace vnt {

std::optional<bi_text> link_failure_text(link_failure cause)
{
    switch (cause) {
    // none falls through to the nullopt below, which also covers any value outside the listed
    // causes.
    case link_failure::none: break;
    case link_failure::no_reply: return bi_text{"Cause: the programmer did not answer", "原因：编程器无应答"};
    case link_failure::wrong_length: return bi_text{"Cause: an answer of the wrong length", "原因：编程器应答长度错误"};
    case link_failure::refused: return bi_text{"Cause: the programmer refused the command", "原因：编程器拒绝了命令"};
    case link_failure::unplugged: return bi_text{"Cause: the programmer was unplugged", "原因：编程器已断开"};
    case link_failure::in_use:
        return bi_text{"Cause: busy programmer, claimed by another program", "原因：编程器忙，已被其他程序占用"};
    case link_failure::claim_failed:
        return bi_text{"Cause: the programmer could not be claimed", "原因：无法占用编程器"};
    }
    return std::nullopt;
}

std::optional<std::string> failure_cause_line()
{
    const auto text = link_failure_text(last_link_failure());
    // No cause means no line at all, not an empty one.
    if (!text)
        return std::nullopt;
    return std::string(pick(*text));
}

}  // namespace vnt
