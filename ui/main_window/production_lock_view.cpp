/*
 * Wires the lock and unlock menu entries to the production lock held by the window model. Each
 * entry runs a password dialog modally through the dialogs interface and passes what was typed to
 * lock or unlock. On success the outcome is logged and a lock change is announced; the model's
 * change notifications then set which controls work and rewrite the window title. The lambdas keep
 * references to the window, model, controls, asker and log, so these must outlive the connections.
 */
#include "ui/main_window/production_lock_view.h"

#include <QAction>
#include <QWidget>

#include "app/image_origin.h"
#include "app/language_switch.h"
#include "app/models/captions.h"
#include "app/models/window_model.h"
#include "app/models/window_title.h"
#include "files/image_rules.h"
#include "ui/common/dialogs.h"
#include "ui/common/qt_text.h"
#include "ui/main_window/message_log.h"
#include "ui/main_window/password_dialog.h"
#include "ui/main_window/window_controls.h"

namespace vnt::ui {
namespace {

// The title is rebuilt from the lock state, the buffer's origin, userDataCheckSum and the caption
// language, all read fresh on each call.
void show_title(QWidget& window, const app::window_model& model)
{
    window.setWindowTitle(qs(app::main_window_title(model.lock().locked(), app::buffer_origin(), userDataCheckSum,
                                                    model.chinese_captions())));
}

}  // namespace

void follow_production_lock(QWidget& window, app::window_model& model, window_controls& controls, dialogs& asker,
                            message_log& log)
{
    // Asks for the password; a change is logged, a refusal is told in a box.
    const auto ask = [&window, &model, &asker, &log](password_purpose purpose) {
        // The dialog's language follows the message language, not the model's caption setting.
        password_dialog dialog(&window, purpose, dialog_captions_chinese(app::message_language()));
        if (asker.run_modal(dialog) != QDialog::Accepted)
            return;
        app::production_lock& lock = model.lock();
        const app::lock_outcome outcome = purpose == password_purpose::lock
                                              ? lock.lock(dialog.password(), dialog.again())
                                              : lock.unlock(dialog.password());
        // A refusal announces nothing, so the controls and title stay as they were; its text goes
        // into a warning box titled like the dialog.
        if (!outcome.done) {
            asker.show_message(&window, {message_style::warning, dialog.windowTitle(), qs(outcome.said.text)});
            return;
        }
        log.append_line(outcome.said);
        model.changed(app::window_change::lock);
    };
    // Both connections hold a copy of ask and through it the same captured references.
    QObject::connect(controls.entry(main_control::file_lock), &QAction::triggered, &window,
                     [ask] { ask(password_purpose::lock); });
    QObject::connect(controls.entry(main_control::file_unlock), &QAction::triggered, &window,
                     [ask] { ask(password_purpose::unlock); });

    model.subscribe([&window, &model, &controls](app::window_change what) {
        if (what == app::window_change::lock)
            controls.set_locked(model.lock().locked());
        // The title names the data while locked: it follows every change but the connection's.
        if (what != app::window_change::connection)
            show_title(window, model);
    });
}

}  // namespace vnt::ui
