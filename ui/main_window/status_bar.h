// The status bar: the maker's links, the progress bar and the connection.
// The bar follows the worker every 10 ms while something moves, less often
// at rest.
#pragma once

#include <QObject>
#include <QString>
#include <memory>

#include "ui/main_window/pass_clock.h"

class QLabel;
class QProgressBar;
class QStatusBar;

namespace vnt::app {
class window_model;
}

namespace vnt::ui {

class dialogs;
class window_controls;

// What the status bar links to, from our settings file.
struct maker_links {
    QString name;
    QString site;
    QString mail;
};

class status_bar final : public QObject {
    Q_OBJECT
public:
    status_bar(QStatusBar& bar, const maker_links& links, app::window_model& model, window_controls& controls,
               dialogs& asker, pass_clock& passes);

    // A command was handed over: the bar follows it closely again.
    void follow_closely();

private:
    void add_link(const QString& text, const QString& address, const QString& name);
    void progress_tick();

    QStatusBar& bar_;
    app::window_model& model_;
    dialogs& dialogs_;
    QProgressBar* progress_ = nullptr;
    std::unique_ptr<pass_timer> progress_timer_;
};

}  // namespace vnt::ui
