/*
 * Builds the about dialog top to bottom: the product name and version in large bold text, a
 * tagline, a painted logo, the maker's names in both languages where set, then two link labels for
 * the web site and the mail page. Qt does not follow the links itself; each label's linkActivated
 * is routed to the dialogs interface's open_url. open_about loads the settings file from the
 * application directory, falling back to empty settings when it cannot be read, and runs the box
 * modally.
 */
#include "ui/option_dialogs/about_window.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QUrl>
#include <QVBoxLayout>

#include "core/app_dir.h"
#include "ui/common/dialogs.h"
#include "ui/common/window_services.h"
#include "ui/option_dialogs/window_look.h"

namespace vnt::ui {
namespace {

// A chip with its pins, drawn rather than shipped as a picture.
QPixmap logo()
{
    // 96×64 transparent canvas: four pins at x = 22, 38, 54 and 70, spanning y 2–12 and 52–62,
    // with the body drawn afterwards over y 10–54, so each pin shows 8 px above or below it.
    QPixmap picture(96, 64);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(150, 150, 150));
    for (int pin = 0; pin < 4; ++pin) {
        painter.drawRect(22 + pin * 16, 2, 6, 10);
        painter.drawRect(22 + pin * 16, 52, 6, 10);
    }
    painter.setBrush(QColor(20, 60, 140));
    painter.drawRoundedRect(QRectF(12, 10, 72, 44), 6, 6);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setBold(true);
    font.setPointSize(14);
    painter.setFont(font);
    painter.drawText(QRectF(12, 10, 72, 44), Qt::AlignCenter, QStringLiteral("VNT"));
    return picture;
}

// A point_size of 0 keeps the default font; any positive size also makes it bold.
QLabel* centred_label(const QString& text, int point_size = 0)
{
    auto* label = new QLabel(text);
    label->setAlignment(Qt::AlignCenter);
    // Plain text, so maker names from the settings file are never read as markup.
    label->setTextFormat(Qt::PlainText);
    if (point_size > 0) {
        QFont font = label->font();
        font.setPointSize(point_size);
        font.setBold(true);
        label->setFont(font);
    }
    label->setAccessibleName(text);
    return label;
}

// A link label showing `text` that hands `address` to the desktop; hidden
// when no address is set.
QLabel* link_label(const QString& text, const QString& address, dialogs& asker)
{
    auto* label = new QLabel;
    label->setAlignment(Qt::AlignCenter);
    label->setTextFormat(Qt::RichText);
    label->setTextInteractionFlags(Qt::TextBrowserInteraction);
    // Off so that a click reaches only the linkActivated handler and goes through the dialogs
    // interface.
    label->setOpenExternalLinks(false);
    label->setAccessibleName(text);
    // Both parts are HTML-escaped, so quotes or angle brackets in a settings value cannot break
    // the anchor.
    label->setText(QStringLiteral("<a href=\"%1\">%2</a>").arg(address.toHtmlEscaped(), text.toHtmlEscaped()));
    // Visibility depends on the address alone, so the mail label stays hidden without a mail page
    // even when a mail address is set.
    label->setVisible(!address.isEmpty());
    // asker is captured by reference and must outlive the label; the address is captured by value.
    QObject::connect(label, &QLabel::linkActivated, label, [&asker, address] { asker.open_url(QUrl(address)); });
    return label;
}

}  // namespace

about_window::about_window(const settings_file& settings, dialogs& asker, bool chinese, QWidget* parent)
    : QDialog(parent)
{
    const QString title = caption_in(about_captions(), "title", chinese);
    setWindowTitle(title);
    setAccessibleName(title);

    auto* picture = new QLabel;
    picture->setPixmap(logo());
    picture->setAlignment(Qt::AlignCenter);
    picture->setAccessibleName(QStringLiteral("logo"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(centred_label(qs(product_name) + qs(product_version), 20));
    layout->addWidget(centred_label(caption_in(about_captions(), "tagline", chinese)));
    layout->addWidget(picture);
    // The Chinese name comes first; an empty name adds no line at all.
    for (const char* key : {setting::maker_name_zh, setting::maker_name}) {
        const QString name = qs(settings.get(key));
        if (!name.isEmpty())
            layout->addWidget(centred_label(name, 11));
    }
    const QString site_address = qs(settings.get(setting::maker_site));
    auto* site = link_label(site_address, site_address, asker);
    site->setObjectName(QStringLiteral("site"));
    // The maker's e-mail address, leading to a public web-mail page.
    const QString mail_page = qs(settings.get(setting::mail_site));
    const QString mail_address = qs(settings.get(setting::maker_mail));
    // It shows the mail address but links to the mail page, falling back to showing the page's
    // address when no mail address is set.
    auto* mail = link_label(mail_address.isEmpty() ? mail_page : mail_address, mail_page, asker);
    mail->setObjectName(QStringLiteral("mail"));
    layout->addWidget(site);
    layout->addWidget(mail);
    setMinimumWidth(360);
}

void open_about(window_services& services)
{
    std::string error;
    // The error text is discarded; empty settings leave both names out and both links hidden.
    const settings_file settings = load_settings(app_dir() / settings_file_relative, error).value_or(settings_file{});
    about_window window(settings, services.asker, chinese_windows(), services.parent);
    services.asker.run_modal(window);
}

}  // namespace vnt::ui
