// Renders each data dialog in English and Chinese to PNG files:
//   data_dialogs_shots <output folder>
#include <QApplication>
#include <QDir>
#include <QWidget>
#include <cstdio>
#include <cstring>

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
#include "ui/data_dialogs/buffer_copy_dialog.h"
#include "ui/data_dialogs/buffer_editor_dialog.h"
#include "ui/data_dialogs/buffer_fill_dialog.h"
#include "ui/data_dialogs/buffer_goto_dialog.h"

namespace {

bool save(QWidget& widget, const QDir& folder, const QString& name)
{
    // Sizing, showing and processing events before the grab lets the layout settle and the widget
    // paint, so the PNG shows the dialog as laid out.
    widget.adjustSize();
    widget.show();
    QApplication::processEvents();
    const bool saved = widget.grab().save(folder.filePath(name + QStringLiteral(".png")));
    widget.hide();
    if (!saved)
        std::fprintf(stderr, "cannot write %s\n", qPrintable(name));
    return saved;
}

// A 1 MiB chip with security registers and some recognisable bytes.
void sample_buffer()
{
    // The memset fills the chip's 1 MiB plus the 512 security-register bytes set just above, so
    // UserBuff must hold at least that many bytes.
    vnt::wusb.set_chip_size(1u << 20);
    vnt::wusb.set_secreg_size(512);
    vnt::wusb.set_secreg_on(1);
    std::memset(vnt::UserBuff.data(), 0xFF, (1u << 20) + 512);
    const char text[] = "VNT-561 buffer editor <0123456789> ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz";
    // sizeof includes the terminating zero, which is copied too.
    std::memcpy(vnt::UserBuff.data() + 0x10, text, sizeof text);
    // Bytes 0x80 to 0xBF get i * 3, e.g. 0x81 holds 3 and 0x85 holds 15.
    for (int i = 0; i < 64; ++i)
        vnt::UserBuff[0x80 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i * 3);
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    // Exit code 2 is for a missing argument; 1 for a folder or file that cannot be written.
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // mkpath(".") creates the output folder itself, with any missing parents.
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    sample_buffer();
    vnt::steady_engine_clock clock;
    vnt::closed_desk desk;
    vnt::app::engine_host host(desk, clock);
    vnt::ui::testing::scripted_dialogs asker;
    vnt::app::window_model model(host);
    // No parent widget, and a log that drops every line: the shots need no window.
    vnt::ui::window_services services{nullptr, host, asker, [](const vnt::log_line&) {}, model};

    bool saved = true;
    for (const bool chinese : {false, true}) {
        // Language 1 selects the Chinese captions, 0 the English ones.
        vnt::wusb.set_language(chinese ? 1 : 0);
        const QString suffix = chinese ? QStringLiteral("_cn") : QStringLiteral("_en");
        {
            // The editor model outlives each dialog, so it is put back at address 0 so both
            // languages show the same rows.
            vnt::app::image_buffer_editor().editor().go_to(0);
            vnt::ui::buffer_editor_dialog editor(services);
            // save() is called before `&& saved`, so an earlier failure never skips a later shot.
            saved = save(editor, folder, QStringLiteral("buff_edit") + suffix) && saved;
        }
        vnt::ui::buffer_goto_dialog go_to(chinese);
        saved = save(go_to, folder, QStringLiteral("buff_goto") + suffix) && saved;
        vnt::ui::buffer_fill_dialog fill(chinese);
        saved = save(fill, folder, QStringLiteral("buff_fill") + suffix) && saved;
        // The copy dialog is given a callback that always returns an empty string.
        vnt::ui::buffer_copy_dialog copy(
            chinese, [](const std::string&, const std::string&, const std::string&) { return std::string(); });
        saved = save(copy, folder, QStringLiteral("buff_copy") + suffix) && saved;
    }
    // Exits with 0 only when every shot in both languages was written.
    host.close();
    return saved ? 0 : 1;
}
