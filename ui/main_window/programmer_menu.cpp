/*
 * Rebuilds the programmer menu each time it is about to open: first from the model's current list,
 * then again when the model's search for attached programmers calls back. Entries are checkable in
 * one exclusive action group, and choosing one other than the current asks the model to move to
 * it, passing any refusal to report.
 */
#include "ui/main_window/programmer_menu.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

#include "app/models/window_model.h"
#include "ui/common/qt_text.h"

namespace vnt::ui {
namespace {

void fill(QMenu& menu, app::window_model& model, const std::function<void(const log_line&)>& report)
{
    // clear deletes the menu's actions but not the old action group, a child of the menu, so it is
    // deleted first.
    qDeleteAll(menu.findChildren<QActionGroup*>(Qt::FindDirectChildrenOnly));
    menu.clear();
    const app::programmer_choice& choice = model.programmers();
    auto* group = new QActionGroup(&menu);
    for (const std::string& id : choice.listed()) {
        QAction* entry = menu.addAction(qs(id));
        entry->setObjectName(QStringLiteral("programmer.use.") + qs(id));
        entry->setCheckable(true);
        entry->setChecked(id == choice.current());
        group->addAction(entry);
        QObject::connect(entry, &QAction::triggered, &menu, [&model, id, report] {
            // Choosing the entry already in use does nothing.
            if (id == model.programmers().current())
                return;
            if (const auto refused = model.programmers().move_to(id))
                report(*refused);
        });
    }
}

}  // namespace

void follow_programmers(QMenu& menu, app::window_model& model, std::function<void(const log_line&)> report)
{
    QObject::connect(&menu, &QMenu::aboutToShow, &menu, [&menu, &model, report = std::move(report)] {
        fill(menu, model, report);
        // While another exchange runs the list stays as last seen.
        model.programmers().look_for_programmers([&menu, &model, report] { fill(menu, model, report); });
    });
}

}  // namespace vnt::ui
