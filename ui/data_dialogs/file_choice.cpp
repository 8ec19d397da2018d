/*
 * Asks for a file through the window's asker, starting in the folder last used for the given kind,
 * and on a real answer stores that file's folder for the kind before returning the path and the
 * chosen filter's index.
 */
#include "ui/data_dialogs/file_choice.h"

#include <string>

#include "ui/common/dialogs.h"
#include "ui/common/qt_text.h"
#include "ui/common/window_services.h"

namespace vnt::ui {

std::optional<chosen_file> ask_for_file(window_services& services, QWidget* parent, const app::file_dialog_setup& setup,
                                        app::file_kind kind)
{
    file_question question{setup.save, qs(setup.title), {}, QString::fromStdString(app::last_folder(kind).string())};
    for (const auto& filter : setup.filters)
        question.name_filters << qs(filter);
    const auto answer = services.asker.ask_file(parent, question);
    // No answer and an empty path are both taken as a cancel.
    if (!answer || answer->path.isEmpty())
        return std::nullopt;
    const std::filesystem::path path = answer->path.toStdString();
    // A non-empty text means the folder could not be stored; it is logged as a warning and the
    // file is still returned.
    if (const std::string problem = app::keep_last_folder(kind, path); !problem.empty())
        services.log({log_colour::warning, problem});
    return chosen_file{path, answer->filter_index};
}

}  // namespace vnt::ui
