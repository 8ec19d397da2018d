// The Auto page: the items of an automatic run, which write the job block,
// the single and mass run buttons, the unprotect option, the counters, the
// "Stop after" limit of mass production and the result panel.
#pragma once

#include <QWidget>

class QLineEdit;
class QSpinBox;

namespace vnt::app {
class window_model;
}

namespace vnt::ui {

class result_display;
class window_controls;
struct window_services;

class auto_page final : public QWidget {
    Q_OBJECT
public:
    auto_page(app::window_model& model, window_controls& controls, window_services& services);

    QLineEdit* success_counter() const { return success_counter_; }
    QLineEdit* fail_counter() const { return fail_counter_; }
    QSpinBox* stop_after() const { return stop_after_; }
    result_display* result() const { return result_; }

private:
    void choose_items();
    // The items as the job block holds them.
    void show_job_items();

    app::window_model& model_;
    window_controls& controls_;
    window_services& services_;
    QLineEdit* success_counter_ = nullptr;
    QLineEdit* fail_counter_ = nullptr;
    QSpinBox* stop_after_ = nullptr;
    result_display* result_ = nullptr;
};

}  // namespace vnt::ui
