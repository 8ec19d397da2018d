#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "combination/merge/merge_job.h"

class QWidget;

namespace vnt::combination {

struct file_question {
    bool save = false;
    QString title;
    QStringList name_filters;  // the first one is selected
    QString directory;
};

struct file_answer {
    QString path;
    qsizetype filter_index = 0;  // the filter in use when the dialog closed
};

// The modal dialogs the window asks; tests answer them without a screen.
class window_dialogs {
public:
    virtual ~window_dialogs() = default;
    virtual std::optional<file_answer> ask_file(QWidget* parent, const file_question& question) = 0;
    virtual void show_notice(QWidget* parent, const notice& shown) = 0;
};

class qt_window_dialogs final : public window_dialogs {
public:
    std::optional<file_answer> ask_file(QWidget* parent, const file_question& question) override;
    void show_notice(QWidget* parent, const notice& shown) override;
};

}  // namespace vnt::combination
