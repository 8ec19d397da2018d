/*
 * Serves one register grid to Qt views. Each row's bit label, description and 0/1 value is read
 * from the job block on every call, so the model keeps no copy of the values. The value column's
 * header shows the register itself. After the job block changes, refresh() tells the attached
 * views to re-read the value column and that header.
 */
#include "ui/feature_dialogs/register_grid_model.h"

#include "features/config_editor.h"
#include "ui/common/qt_text.h"

namespace vnt::ui {

register_grid_model::register_grid_model(const wusb_def& job, std::size_t grid, const config_descriptions& names,
                                         const QString& bits_caption, QObject* parent)
    : QAbstractTableModel(parent), grid_(grid), job_(job), names_(names), bits_caption_(bits_caption)
{
}

int register_grid_model::rowCount(const QModelIndex& parent) const
{
    // A grid at or past config_visible_grids of the job block reports no rows, as for a chip with
    // fewer registers. Child indexes get 0, as a flat table requires.
    return parent.isValid() || grid_ >= config_visible_grids(job_) ? 0 : static_cast<int>(bits_per_register);
}

int register_grid_model::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : column_count; }

QVariant register_grid_model::data(const QModelIndex& index, int role) const
{
    // AccessibleTextRole returns the same text as DisplayRole, so a screen reader reads each cell
    // as it is shown.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole))
        return {};
    const auto row = static_cast<std::size_t>(index.row());
    switch (index.column()) {
    case bit_column: return qs(config_row_label(grid_, row));
    case description_column: return qs(config_row_description(job_, names_, grid_, row));
    case value_column: return config_row_bit(job_, grid_, row) ? QStringLiteral("1") : QStringLiteral("0");
    default: return {};
    }
}

QVariant register_grid_model::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case bit_column: return bits_caption_;
    case description_column: return qs(config_grid_title(job_, grid_));
    case value_column: return qs(config_grid_header(job_, grid_));
    default: return {};
    }
}

void register_grid_model::refresh()
{
    // The cell signal is skipped for an empty grid, where index(rowCount() - 1, ...) would be
    // invalid. The header signal is still sent because the register's value is shown there.
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, value_column), index(rowCount() - 1, value_column));
    Q_EMIT headerDataChanged(Qt::Horizontal, value_column, value_column);
}

}  // namespace vnt::ui
