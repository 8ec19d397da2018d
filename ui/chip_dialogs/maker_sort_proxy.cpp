/*
 * Orders rows by their display text through the selection model's maker-name comparison.
 */
#include "ui/chip_dialogs/maker_sort_proxy.h"

#include "app/models/device_selection.h"

namespace vnt::ui {

bool maker_sort_proxy::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    return maker_name_before(left.data().toString().toStdString(), right.data().toString().toStdString());
}

}  // namespace vnt::ui
