// Texts from outside the program (file names, texts read from files) as the
// log and the terminal show them: control characters (C0, DEL and C1) and
// bytes that are not UTF-8 become "\xHH", so that such a text can neither
// break a log line in two nor send a command to the terminal.
#pragma once

#include <string>
#include <string_view>

namespace vnt {

enum class line_breaks { escaped, kept };

// The length of the UTF-8 sequence at the start of `text` (not empty), 0
// when it is not one (a stray byte, an overlong form, a surrogate).
std::size_t utf8_sequence_length(std::string_view text);

// `text` with its control characters escaped; with line_breaks::kept a line
// break stays one (for the program's own multi-line texts around such parts).
std::string printable(std::string_view text, line_breaks breaks = line_breaks::escaped);

}  // namespace vnt
