#pragma once

#include <QColor>
#include <QString>
#include <initializer_list>
#include <string_view>

#include "app/models/captions.h"
#include "app/models/colour.h"

namespace vnt::ui {

inline QString text_of(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The caption of `control` in a window's table, in the window's language.
inline QString caption_text(caption_table table, std::string_view control, bool chinese)
{
    return text_of(caption_of(table, control, chinese));
}

inline QColor colour_of(rgb colour) { return {colour.r, colour.g, colour.b}; }

// The answer a question dialog's result code stands for: one of its buttons'
// `answers`, or `closed` for any other code (the dialog closed otherwise).
template <typename Answer>
Answer answer_of_result(int result, std::initializer_list<Answer> answers, Answer closed)
{
    for (const Answer answer : answers) {
        if (static_cast<int>(answer) == result) {
            return answer;
        }
    }
    return closed;
}

}  // namespace vnt::ui
