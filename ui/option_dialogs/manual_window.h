// Help > Content: the operator's manual of the language, handed to the
// desktop; where the desktop has nothing that opens HTML, it is shown in a
// window of ours instead.
#pragma once

#include <QDialog>
#include <filesystem>

class QTextBrowser;

namespace vnt::ui {

class dialogs;

class manual_window final : public QDialog {
    Q_OBJECT
public:
    manual_window(const std::filesystem::path& manual, bool chinese, QWidget* parent = nullptr);

    const QTextBrowser& page() const { return *page_; }

private:
    QTextBrowser* page_;
};

// A missing manual reports nothing, as before.
void open_manual(dialogs& asker, QWidget* parent, const std::filesystem::path& app_dir, bool chinese);

}  // namespace vnt::ui
