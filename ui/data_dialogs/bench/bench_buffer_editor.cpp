// The buffer editor over a 512 MiB chip: a page of rows drawn at addresses
// spread over the whole buffer (the worst and the median page), and the
// memory the editor window adds beyond the pages of the buffer it shows.
// Targets: a page under 16 ms, one frame; under 20 MB added.
#include <QApplication>
#include <QImage>
#include <QScrollBar>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "app/engine_host.h"
#include "app/models/buffer_editor_model.h"
#include "app/models/window_model.h"
#include "app/session.h"
#include "core/globals.h"
#include "engine/engine_clock.h"
#include "engine/operator_desk.h"
#include "engine/usb_send.h"
#include "ui/common/testing/scripted_dialogs.h"
#include "ui/common/window_services.h"
#include "ui/data_dialogs/buffer_editor_dialog.h"
#include "ui/data_dialogs/buffer_pane_view.h"

namespace {

using namespace vnt;
using milliseconds = std::chrono::duration<double, std::milli>;

constexpr std::uint32_t chip_size = 512u << 20;

// Resident memory of the process in kB.
long resident_kb()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    wusb.set_chip_size(chip_size);
    wusb.set_secreg_on(0);

    // Pages spread over the chip; their bytes are written first so that the
    // buffer's own pages count before the editor's memory is measured.
    std::mt19937 random(561);
    std::vector<std::uint32_t> pages(400);
    for (auto& page : pages) {
        page = static_cast<std::uint32_t>(random() % (chip_size / 256)) * 256;
        for (std::uint32_t i = 0; i < 256; ++i)
            UserBuff[page + i] = static_cast<std::uint8_t>(random());
    }
    pages.push_back(0);
    pages.push_back(chip_size - 256);
    QImage canvas(1, 1, QImage::Format_ARGB32_Premultiplied);
    const long before_kb = resident_kb();

    steady_engine_clock clock;
    closed_desk desk;
    app::engine_host host(desk, clock);
    ui::testing::scripted_dialogs asker;
    app::window_model model(host);
    ui::window_services services{nullptr, host, asker, [](const log_line&) {}, model};
    {
        ui::buffer_editor_dialog dialog(services);
        dialog.show();
        QApplication::processEvents();
        auto* panes = dialog.findChild<ui::buffer_pane_view*>();
        auto* scroll = dialog.findChild<QScrollBar*>();
        canvas = QImage(panes->size(), QImage::Format_ARGB32_Premultiplied);
        panes->render(&canvas);  // the first drawing fills the font's glyph cache

        std::vector<double> times;
        for (const std::uint32_t page : pages) {
            const auto t0 = std::chrono::steady_clock::now();
            scroll->setValue(static_cast<int>(page));
            panes->render(&canvas);
            times.push_back(milliseconds(std::chrono::steady_clock::now() - t0).count());
        }
        const long added_kb = resident_kb() - before_kb;
        std::sort(times.begin(), times.end());
        std::printf("buffer editor, 512 MiB chip, %zu pages: worst page %.3f ms, median %.3f ms (target under 16 ms)\n",
                    times.size(), times.back(), times[times.size() / 2]);
        std::printf("buffer editor memory added: %.1f MB (target under 20 MB)\n",
                    static_cast<double>(added_kb) / 1024.0);
    }
    host.close();
    return 0;
}
