// The "Nand Flash Options" window `Nand_options`: geometry, on-chip ECC and
// the bad-block settings of the job block, the partition table with its add,
// edit, delete and file buttons, and the help pages "Help-->>" unfolds.
#pragma once

#include <QDialog>
#include <QRect>
#include <cstddef>
#include <functional>

#include "core/wusb.h"
#include "features/nand_options.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTabWidget;

namespace vnt::ui {

struct window_services;

inline constexpr int nand_help_width = 1148;
inline constexpr int nand_help_shift = 200;

class nand_options_dialog final : public QDialog {
    Q_OBJECT

public:
    explicit nand_options_dialog(window_services& services);

private:
    QString caption(std::string_view control) const;
    QComboBox* list(std::string_view name, std::initializer_list<std::string_view> items);
    QLineEdit* display_box(std::string_view name);
    QCheckBox* display_check(std::string_view control);
    QPushButton* button(std::string_view control, const std::function<void()>& action);
    QWidget* build_left();
    QWidget* build_right();
    QGroupBox* build_partitions();
    QTabWidget* build_help();
    bool change(const std::function<void()>& edit);
    void show_fields();
    void show_partitions();
    void select_row(int row);
    void open_entry(bool editing);
    void delete_entry();
    void save_file();
    void open_file();
    void notice(const std::string& text);
    void toggle_help();

    window_services& services_;
    wusb_def& job_;  // the job block, changed only inside apply_change
    bool chinese_ = false;
    bool filling_ = false;
    std::size_t selected_ = 0;  // the grid row plus one of the selected entry, 0 when none
    QComboBox* mode_ = nullptr;
    QComboBox* page_size_ = nullptr;
    QComboBox* ecc_ = nullptr;
    QLineEdit* marker_location_ = nullptr;
    QLineEdit* marker_byte_ = nullptr;
    QGroupBox* ecc_frame_group_ = nullptr;
    QGroupBox* ecc_fail_group_ = nullptr;
    QComboBox* verify_fail_ = nullptr;
    QComboBox* read_fail_ = nullptr;
    QLabel* spare_ = nullptr;
    QLabel* block_ = nullptr;
    QGroupBox* block_area_ = nullptr;
    QCheckBox* auto_setting_ = nullptr;
    QLineEdit* start_block_ = nullptr;
    QLineEdit* last_block_ = nullptr;
    QLineEdit* block_count_ = nullptr;
    QGroupBox* partitions_ = nullptr;
    QTableWidget* grid_ = nullptr;
    QPushButton* edit_ = nullptr;
    QPushButton* delete_ = nullptr;
    QComboBox* erase_area_ = nullptr;
    QCheckBox* ignore_invalid_ = nullptr;
    QCheckBox* mark_invalid_ = nullptr;
    QCheckBox* check_boot_ = nullptr;
    QLineEdit* boot_start_ = nullptr;
    QLineEdit* boot_count_ = nullptr;
    QTabWidget* help_ = nullptr;
    QPushButton* help_button_ = nullptr;
    QRect closed_geometry_;
};

// Opens the window; afterwards the main window shows the Setting page again.
void open_nand_options(window_services& services);

}  // namespace vnt::ui
