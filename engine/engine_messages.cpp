/*
 * Wraps the shared message list with posting helpers that pick the job language. It splits long
 * texts into several entries. It also checks the connection before an operation and posts the
 * reason when that check fails.
 */
#include "engine/engine_messages.h"

#include "engine/engine_state.h"
#include "engine/message_list.h"
#include "link/cusb.h"
#include "link/link_lock.h"

namespace vnt {

void func_msg_start(std::string_view text, std::uint8_t kind) { msglist.start(text, kind); }
void func_msg_add(std::string_view text, std::uint8_t kind) { msglist.add(text, kind); }
void func_msg_start(const bi_text& text, std::uint8_t kind) { msglist.start(pick(text), kind); }
void func_msg_add(const bi_text& text, std::uint8_t kind) { msglist.add(pick(text), kind); }

void func_msg_add_lines(std::string_view text, std::uint8_t kind)
{
    while (!text.empty()) {
        // Takes at most one entry's worth of characters. When text remains, the cut moves back to
        // the last space so words stay whole; with no space, or only one at position 0, the word
        // is cut hard.
        std::string_view line = cut_to_chars(text, msg_text_chars);
        if (line.size() < text.size())
            if (const auto space = line.rfind(' '); space != std::string_view::npos && space > 0)
                line = line.substr(0, space);
        msglist.add(line, kind);
        text.remove_prefix(line.size());
        // Spaces at the break are dropped, so no entry after the first starts with blanks.
        while (text.starts_with(' '))
            text.remove_prefix(1);
    }
}

std::uint32_t check_connection()
{
    // The connection word is checked first, so an absent programmer is never queried and gets
    // result 1 rather than 2.
    if (UsbConnectStatus != 1) {
        func_msg_add(txt::connect_fail, 1);
        return 1;
    }
    if (cusb.ReadStatus() != 0) {
        func_msg_add(txt::connect_busy, 1);
        return 2;
    }
    return 0;
}

}  // namespace vnt
