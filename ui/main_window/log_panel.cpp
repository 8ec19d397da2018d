/*
 * Puts the message log alone in the box's layout. The start-up pictures are made a child of the
 * log's viewport rather than added to the layout, which is how they lie over the log's text.
 */
#include "ui/main_window/log_panel.h"

#include <QVBoxLayout>

#include "app/models/window_model.h"
#include "ui/main_window/message_log.h"
#include "ui/main_window/startup_pictures.h"

namespace vnt::ui {

log_panel::log_panel(app::window_model& model, QWidget* parent) : QGroupBox(parent)
{
    setObjectName(QStringLiteral("groupBox6"));
    auto* layout = new QVBoxLayout(this);
    log_ = new message_log(this);
    log_->setObjectName(QStringLiteral("richTextBox1"));
    log_->setAccessibleName(QStringLiteral("Messages"));
    layout->addWidget(log_);
    pictures_ = new startup_animation(log_->viewport());

    model.subscribe([this, &model](app::window_change what) {
        if (what == app::window_change::device)
            log_->show_lines(model.device().log);
    });
}

}  // namespace vnt::ui
