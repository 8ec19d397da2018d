// Asking for an image or project file in the folder its kind was last used
// in, and keeping the folder of the file chosen.
#pragma once

#include <QtGlobal>
#include <filesystem>
#include <optional>

#include "app/file_dialog_rules.h"

class QWidget;

namespace vnt::ui {

struct window_services;

struct chosen_file {
    std::filesystem::path path;
    qsizetype filter_index = 0;  // 0-based, in the dialog's filter list
};

// Nothing when the operator cancels; a folder that cannot be kept is
// reported in the log and the file is used all the same.
std::optional<chosen_file> ask_for_file(window_services& services, QWidget* parent, const app::file_dialog_setup& setup,
                                        app::file_kind kind);

}  // namespace vnt::ui
