/*
 * Shows each added log line as a list item in the colour of its log_colour. The kind is stored
 * under Qt::UserRole so that colour() can read it back as the enum later.
 */
#include "ui/update_dialogs/line_list.h"

#include "ui/common/log_colours.h"
#include "ui/common/qt_text.h"

namespace vnt::ui {
namespace {

constexpr int colour_role = Qt::UserRole;

}  // namespace

line_list::line_list(QWidget* parent) : QListWidget(parent)
{
    setWordWrap(false);
    // Extended selection lets several lines be picked at once.
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void line_list::add(const log_line& line)
{
    auto* item = new QListWidgetItem(qs(line.text), this);
    item->setForeground(colour_of(line.colour));
    item->setData(colour_role, static_cast<int>(line.colour));
    // Scrolls to each new item, so the newest line stays visible.
    scrollToItem(item);
}

void line_list::add_all(const log_lines& lines)
{
    for (const auto& line : lines) {
        add(line);
    }
}

QStringList line_list::texts() const
{
    QStringList shown;
    for (int row = 0; row < count(); ++row) {
        shown.push_back(item(row)->text());
    }
    return shown;
}

// Reads back the int that add stored and turns it into the log_colour enum.
log_colour line_list::colour(int row) const { return static_cast<log_colour>(item(row)->data(colour_role).toInt()); }

}  // namespace vnt::ui
