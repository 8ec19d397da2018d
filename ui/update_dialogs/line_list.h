// A read-only list of result lines, each in the colour of its kind (green
// success, red failure), without wrapping and scrolling to the newest line.
#pragma once

#include <QListWidget>
#include <QStringList>

#include "core/log_line.h"

namespace vnt::ui {

class line_list final : public QListWidget {
    Q_OBJECT

public:
    explicit line_list(QWidget* parent = nullptr);

    void add(const log_line& line);
    void add_all(const log_lines& lines);
    // The lines as shown, for tests and for copying.
    QStringList texts() const;
    // The colour kind of line `row`.
    log_colour colour(int row) const;
};

}  // namespace vnt::ui
