// Starts the main window on the simulated programmer and quits as soon as
// it is shown: the benchmark times this process against bare_window_probe.
#include <QApplication>
#include <QTimer>

#include "app/window_clock.h"
#include "ui/common/dialogs.h"
#include "ui/main_window/bench/bench_setup.h"
#include "ui/main_window/main_window.h"

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    // The window only writes the data tree when it is closed, which this run never does.
    if (!vnt::bench::use_simulator(VNT_TEST_DATA_DIR, "zero"))
        return 1;
    vnt::ui::qt_dialogs dialogs;
    vnt::app::window_clock clock;
    vnt::ui::main_window window(dialogs, clock, {});
    window.start_up();
    window.resize(1000, 680);
    window.show();
    QTimer::singleShot(0, &application, &QApplication::quit);
    return QApplication::exec();
}
