#include "ui/feature_dialogs/feature_text.h"

#include <QColor>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

#include "app/models/captions.h"
#include "ui/common/log_colours.h"
#include "ui/common/qt_text.h"

namespace vnt::ui {

void add_labelled(QGridLayout* grid, int row, const QString& label, QWidget* field)
{
    auto* shown = new QLabel(label);
    shown->setBuddy(field);
    field->setAccessibleName(QString(label).replace(QStringLiteral("&&"), QStringLiteral("&")));
    grid->addWidget(shown, row, 0);
    grid->addWidget(field, row, 1);
}

QPushButton* captioned_button(QWidget* owner, const QString& caption, std::string_view name,
                              const std::function<void()>& action)
{
    auto* button = new QPushButton(caption);
    button->setObjectName(qs(name));
    button->setAccessibleName(caption);
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, owner, action);
    return button;
}

void show_lines(QTextEdit* box, const log_lines& lines)
{
    box->clear();
    for (const log_line& line : lines) {
        box->setTextColor(colour_of(line.colour));
        box->append(qs(line.text));
    }
}

message two_line_message(const message_box_text& text)
{
    return {message_style::warning, qs(text.title), qs(text.line1) + QLatin1Char('\n') + qs(text.line2), true};
}

message notice_message(const QString& text, bool chinese)
{
    return {message_style::information, qs(caption_of(message_box_captions(), "notice_title", chinese)), text};
}

}  // namespace vnt::ui
