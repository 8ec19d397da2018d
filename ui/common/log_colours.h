// The colour every window shows a log line in.
#pragma once

#include <QColor>

#include "core/log_line.h"

namespace vnt::ui {

inline QColor colour_of(log_colour colour)
{
    switch (colour) {
    case log_colour::ok: return Qt::darkGreen;
    case log_colour::ng: return Qt::red;
    case log_colour::warning: return QColor(154, 205, 50);
    case log_colour::info: return Qt::blue;
    }
    return Qt::black;
}

}  // namespace vnt::ui
