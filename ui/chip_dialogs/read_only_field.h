#pragma once

#include <QString>

class QLineEdit;

namespace vnt::ui {

// A field that shows a value the operator may select and copy but not change.
QLineEdit* read_only_field(const QString& accessible_name, const QString& text = {});

}  // namespace vnt::ui
