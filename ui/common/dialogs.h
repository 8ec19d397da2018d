// Every modal box, file dialog and desktop hand-off of the window goes
// through this interface, so tests answer them without a screen.
#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <memory>
#include <optional>

class QDialog;
class QMessageBox;
class QWidget;

namespace vnt::ui {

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

enum class message_style { plain, information, warning, error };

struct message {
    message_style style = message_style::plain;
    QString title;
    QString text;
    bool enter_says_no = false;  // a question whose safe answer is No
};

class dialogs {
public:
    virtual ~dialogs() = default;
    virtual std::optional<file_answer> ask_file(QWidget* parent, const file_question& question) = 0;
    virtual void show_message(QWidget* parent, const message& shown) = 0;
    // True when the operator answers yes.
    virtual bool ask_yes_no(QWidget* parent, const message& question) = 0;
    // Runs one of our own windows modally; returns its QDialog result code.
    virtual int run_modal(QDialog& dialog) = 0;
    // Shows one of our own windows without waiting for it; it goes when closed.
    virtual void show_without_waiting(std::unique_ptr<QDialog> dialog) = 0;
    // Hands a web address or a local file to the desktop; false when nothing took it.
    virtual bool open_url(const QUrl& url) = 0;
};

// The box ask_yes_no shows, before it runs (also for pictures of it).
std::unique_ptr<QMessageBox> yes_no_box(QWidget* parent, const message& question);

class qt_dialogs final : public dialogs {
public:
    std::optional<file_answer> ask_file(QWidget* parent, const file_question& question) override;
    void show_message(QWidget* parent, const message& shown) override;
    bool ask_yes_no(QWidget* parent, const message& question) override;
    int run_modal(QDialog& dialog) override;
    void show_without_waiting(std::unique_ptr<QDialog> dialog) override;
    bool open_url(const QUrl& url) override;
};

}  // namespace vnt::ui
