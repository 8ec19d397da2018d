// "Data Buffer": the hex editor over the image buffer, with goto, fill and
// copy, find, and the comparison with an image file. Every change of the
// buffer goes through the session, so none lands while a command runs.
#pragma once

#include <QDialog>
#include <functional>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QTabBar;
class QTimer;

namespace vnt::app {
class buffer_editor_model;
}

namespace vnt::ui {

struct window_services;
class buffer_pane_view;

class buffer_editor_dialog final : public QDialog {
    Q_OBJECT

public:
    explicit buffer_editor_dialog(window_services& services, QWidget* parent = nullptr);
    ~buffer_editor_dialog() override;

    // The toolbar's commands, each running its dialog modally.
    void go_to();
    void fill();
    void copy();
    void compare_with_file();
    void next_difference();

private:
    QWidget* build_toolbar();
    QWidget* build_address_row();
    QWidget* build_find_row();
    void choose_mode(const QString& text);
    void choose_tab(int index);
    void scroll_to(int value);
    void turn_wheel(int notches);
    void type_key(const QString& text);
    void find(bool forward);
    // Runs a change of the buffer through the session (`change` says whether
    // it changed a byte); false, with the refusal in the log and the status
    // line, when it may not run now.
    bool edit(const std::function<bool()>& change);
    void show_view();  // the view, its range and the scroll bar from the model
    void show_address(const std::string& text);
    void show_status(const std::string& text);
    QString caption(std::string_view control) const;

    window_services& services_;
    app::buffer_editor_model& model_;
    bool chinese_;
    buffer_pane_view* panes_;
    QScrollBar* scroll_;
    QTabBar* tabs_;
    QComboBox* mode_;
    QLineEdit* address_;
    QLabel* flash_range_;
    QLabel* security_range_;
    QLineEdit* find_text_;
    QComboBox* find_kind_;
    QPushButton* next_difference_;
    QLabel* status_;
    QTimer* redraw_;
};

// Opens the editor; when it closes the main window recomputes the buffer checksum.
void open_buffer_editor(window_services& services);

}  // namespace vnt::ui
