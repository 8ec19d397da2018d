#pragma once

#include <QWidget>
#include <array>

#include "combination/merge/image_reader.h"
#include "combination/window/window_dialogs.h"

class QLineEdit;

namespace vnt::combination {

// The tool's one window: two input files with their start addresses, the
// fill byte, and the merge button.
class combination_window final : public QWidget {
    Q_OBJECT

public:
    combination_window(window_dialogs& dialogs, const QString& maker_name, QWidget* parent = nullptr);

private:
    void browse(std::size_t file);
    void merge();

    window_dialogs& dialogs_;
    std::array<QLineEdit*, 2> paths_{};
    std::array<QLineEdit*, 2> starts_{};
    QLineEdit* fill_ = nullptr;
    std::array<input_type, 2> input_types_{input_type::by_content, input_type::by_content};
};

}  // namespace vnt::combination
