#include <QApplication>
#include <QSettings>

#include "combination/window/combination_window.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("vnt561"));
    QApplication::setApplicationName(QStringLiteral("Combination"));

    // The maker's name in the title is a setting; the tool stores nothing itself.
    const QSettings settings;
    const QString maker = settings.value(QStringLiteral("window/maker_name"), QStringLiteral("VANTO")).toString();

    vnt::combination::qt_window_dialogs dialogs;
    vnt::combination::combination_window window(dialogs, maker);
    window.show();
    return QApplication::exec();
}
