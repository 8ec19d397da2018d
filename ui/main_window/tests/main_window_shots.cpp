// Renders the main window's own pictures for review: the three start-up
// pictures, as they cover the message log.
//   QT_QPA_PLATFORM=offscreen main_window_shots <output folder>
#include <QApplication>
#include <QDir>
#include <cstdio>

#include "ui/main_window/startup_pictures.h"

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: main_window_shots <output folder>\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    bool saved = true;
    for (int step = 1; step <= 3; ++step)
        saved = vnt::ui::startup_picture(step, QSize(640, 360)).save(out.filePath(QStringLiteral("startup_%1.png").arg(step))) &&
                saved;
    return saved ? 0 : 1;
}
