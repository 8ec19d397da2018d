// The device selection window over the whole installed database, widgets
// included: one keystroke's search with the lists shown again, and the
// 100 ms timer's fill of the device list (for the slowest maker).
// Target: each under 16 ms, one frame.
#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QLineEdit>
#include <QListView>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "core/app_dir.h"
#include "core/database.h"
#include "core/globals.h"
#include "ui/chip_dialogs/select_device_dialog.h"

namespace {

using namespace vnt;
using milliseconds = std::chrono::duration<double, std::milli>;

template <typename Prepare, typename Measure>
double best_of(int runs, Prepare&& prepare, Measure&& measure)
{
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        prepare();
        const auto t0 = std::chrono::steady_clock::now();
        measure();
        best = std::min(best, milliseconds(std::chrono::steady_clock::now() - t0).count());
    }
    return best;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    if (!set_app_dir(VNT_TEST_DATA_DIR) || LoadDeviceFile() == 0) {
        std::fprintf(stderr, "bench_select_device_window: cannot load the database under %s\n", VNT_TEST_DATA_DIR);
        return 1;
    }
    constexpr int runs = 20;
    steady_engine_clock clock;
    ui::select_device_dialog dialog(clock, false);
    dialog.show();
    auto* search = dialog.findChild<QLineEdit*>(QStringLiteral("search"));
    auto* all = dialog.findChild<QButtonGroup*>()->button(static_cast<int>(device_filter::all));
    auto* makers = dialog.findChild<QListView*>(QStringLiteral("manufacturers"));
    const auto type_search = [&] {
        search->selectAll();
        search->insert(QStringLiteral("25Q"));
    };
    // A filter click re-arms the search box, which a search leaves disarmed for a second.
    const double keystroke = best_of(
        runs, [&] { all->click(); }, type_search);
    const int listed = makers->model()->rowCount();

    double fill = 0;
    int slowest = 0;
    for (int row = 0; row < listed; ++row) {
        const auto other = makers->model()->index(row == 0 ? 1 : 0, 0);
        const auto maker = makers->model()->index(row, 0);
        const double one = best_of(
            runs, [&] { makers->setCurrentIndex(other); }, [&] { makers->setCurrentIndex(maker); });
        if (one > fill) {
            fill = one;
            slowest = row;
        }
    }
    std::printf("database: %u makers, %u devices; \"25Q\" lists %d makers\n", fhead.manuf_count(), fhead.device_count(),
                listed);
    std::printf("window search keystroke: %.3f ms (target under 16 ms)\n", keystroke);
    std::printf("window device list fill, slowest maker (%s): %.3f ms (target under 16 ms)\n",
                qPrintable(makers->model()->index(slowest, 0).data().toString()), fill);
    return 0;
}
