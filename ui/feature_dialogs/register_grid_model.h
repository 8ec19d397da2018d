// One register grid of the register editor as a Qt table: eight bit rows
// (label, description, value) of one register byte of the job block, with
// the register's value as the value column's header.
#pragma once

#include <QAbstractTableModel>
#include <cstddef>

#include "core/wusb.h"
#include "features/config_names.h"

namespace vnt::ui {

class register_grid_model final : public QAbstractTableModel {
    Q_OBJECT

public:
    enum column { bit_column, description_column, value_column, column_count };

    // `job`, `names` and `bits_caption` outlive the model.
    register_grid_model(const wusb_def& job, std::size_t grid, const config_descriptions& names,
                        const QString& bits_caption, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    std::size_t grid() const { return grid_; }
    // The job block changed (a picker, "Default Velue"): show it again.
    void refresh();

private:
    std::size_t grid_;
    const wusb_def& job_;
    const config_descriptions& names_;
    QString bits_caption_;
};

}  // namespace vnt::ui
