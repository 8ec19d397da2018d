#pragma once

#include <QSortFilterProxyModel>

namespace vnt::ui {

// Keeps the manufacturer list in the one order the selection model uses.
class maker_sort_proxy final : public QSortFilterProxyModel {
    Q_OBJECT

public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
};

}  // namespace vnt::ui
