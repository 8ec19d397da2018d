/*
 * Shows a result_view in a group box: a large bold centred word with a wrapping reason beneath,
 * both in the view's colour, and the spoken text as the box's accessible description. The
 * constructor shows an empty view, so the panel starts blank with the reason hidden.
 */
#include "ui/main_window/result_display.h"

#include <QLabel>
#include <QVBoxLayout>

#include "app/models/result_panel.h"
#include "ui/common/log_colours.h"
#include "ui/common/qt_text.h"

namespace vnt::ui {
namespace {

constexpr int word_point_size = 36;

}  // namespace

result_display::result_display(QWidget* parent) : QGroupBox(parent)
{
    auto* column = new QVBoxLayout(this);
    word_ = new QLabel(this);
    word_->setObjectName(QStringLiteral("auto.result.word"));
    word_->setAlignment(Qt::AlignCenter);
    QFont large = word_->font();
    large.setPointSize(word_point_size);
    large.setBold(true);
    word_->setFont(large);
    word_->setMinimumHeight(QFontMetrics(large).height());  // no jump when the first word comes
    reason_ = new QLabel(this);
    reason_->setObjectName(QStringLiteral("auto.result.reason"));
    reason_->setAlignment(Qt::AlignCenter);
    reason_->setWordWrap(true);
    column->addWidget(word_);
    column->addWidget(reason_);
    show_result({});
}

void result_display::show_result(const result_view& view)
{
    QPalette colours = palette();
    // The colour is set on a copy of the box's palette and given to both labels, leaving the box's
    // own palette unchanged.
    colours.setColor(QPalette::WindowText, colour_of(view.colour));
    word_->setPalette(colours);
    reason_->setPalette(colours);
    word_->setText(qs(view.word));
    reason_->setText(qs(view.reason));
    // An empty reason hides its label, so the word stands alone.
    reason_->setHidden(view.reason.empty());
    // A screen reader announces the change of the panel's description.
    setAccessibleDescription(qs(view.spoken));
}

}  // namespace vnt::ui
