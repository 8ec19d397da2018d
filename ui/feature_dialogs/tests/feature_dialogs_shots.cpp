// Renders the chip-feature windows in both languages to PNG files for
// review, on a private copy of the data tree:
//   QT_QPA_PLATFORM=offscreen feature_dialogs_shots <output folder>
#include <QApplication>
#include <QDir>
#include <QPushButton>

#include <cstdio>
#include <filesystem>

#include "app/device_catalog.h"
#include "app/engine_host.h"
#include "app/models/window_model.h"
#include "app/session.h"
#include "core/app_dir.h"
#include "engine/engine_clock.h"
#include "engine/usb_send.h"
#include "features/partition_table.h"
#include "features/uid_encryption.h"
#include "ui/common/testing/scripted_dialogs.h"
#include "ui/common/testing/shots.h"
#include "ui/common/window_services.h"
#include "ui/feature_dialogs/nand_options_dialog.h"
#include "ui/feature_dialogs/partition_entry_dialog.h"
#include "ui/feature_dialogs/register_editor_dialog.h"
#include "ui/feature_dialogs/serial_number_dialog.h"
#include "ui/feature_dialogs/uid_encryption_dialog.h"

namespace {

namespace fs = std::filesystem;
using namespace vnt;

// No programmer answers questions while the pictures are drawn.
class silent_desk final : public operator_desk {
public:
    // Every question is declined, ended or cancelled, so no prompt waits for an answer while the
    // windows are drawn offscreen.
    bool confirm(const msgData_def&) override { return false; }
    id_answer ask_id_mismatch(const id_question&) override { return id_answer::end; }
    pins_answer ask_pins(const pins_question&) override { return pins_answer::cancel; }
};

// Takes the first catalogue match for the name. It returns false when nothing matches or the
// device choice is not done, and the caller then skips its shots.
bool choose(app::session& changes, const char* name)
{
    const auto found = app::lookup_device(name).matches;
    return !found.empty() && changes.choose_device(found.front()).done();
}

void chip_shots(ui::window_services& services, const QDir& folder, const QString& language)
{
    // The chip-feature windows need a chip with registers; if the chip is not found, this language
    // gets no chip shots.
    if (!choose(services.host.changes(), "W25Q64JV"))
        return;
    // An empty title gives the register editor its usual title.
    ui::register_editor_dialog registers(services, {});
    ui::testing::save_shot(registers, folder, QStringLiteral("register_editor_") + language);
    services.host.apply([](app::job_edit& j) { j.job.cfg_bytes()[0] = 0x24; });  // TB, BP0: the lowest 1/64
    // A second editor is built after the register change, so this shot shows the protection text
    // for the new bits.
    ui::register_editor_dialog protecting(services, {});
    ui::testing::save_shot(protecting, folder, QStringLiteral("register_editor_protected_") + language);
    // Register defaults are restored, so the remaining windows and the next language pass start
    // from default registers.
    services.host.apply([](app::job_edit& j) { config_default_values(j.job); });
    ui::serial_number_dialog serial(services);
    ui::testing::save_shot(serial, folder, QStringLiteral("serial_number_") + language);
    // UID is switched on and uid_sha256 is stored at job byte 990 before the UID window is drawn.
    // Both are switched back off afterwards.
    services.host.apply([](app::job_edit& j) {
        j.job.set_uid_enabled(1);
        j.job.put_u8(990, uid_sha256);
    });
    ui::uid_encryption_dialog uid(services);
    ui::testing::save_shot(uid, folder, QStringLiteral("uid_encryption_") + language);
    services.host.apply([](app::job_edit& j) { j.job.set_uid_enabled(0); });
}

void nand_shots(ui::window_services& services, const QDir& folder, const QString& language)
{
    if (!choose(services.host.changes(), "W25N01GV"))
        return;
    ui::nand_options_dialog skip_mode(services);
    ui::testing::save_shot(skip_mode, folder, QStringLiteral("nand_options_") + language);

    // Job byte 432 is set to 1 and two partitions are added for the partition shots. Both are
    // undone at the end of this function.
    services.host.apply([](app::job_edit& j) {
        j.job.put_u8(432, 1);
        add_partition(j.job, {"0", "16", "12"});
        add_partition(j.job, {"16", "1024", "1000"});
    });
    ui::nand_options_dialog partitions(services);
    ui::testing::save_shot(partitions, folder, QStringLiteral("nand_partitions_") + language);
    // The window is shown before help is clicked, so the help click acts on a visible window for
    // the third shot.
    partitions.show();
    partitions.findChild<QPushButton*>(QStringLiteral("help"))->click();
    ui::testing::save_shot(partitions, folder, QStringLiteral("nand_help_") + language);

    ui::partition_entry_dialog add(services, 0);
    ui::testing::save_shot(add, folder, QStringLiteral("nand_add_") + language);
    ui::partition_entry_dialog edit(services, 2);
    ui::testing::save_shot(edit, folder, QStringLiteral("nand_edit_") + language);
    // An empty table is stored and byte 432 is cleared, so the next language pass starts from the
    // same state.
    services.host.apply([](app::job_edit& j) {
        store_partitions(j.job, {});
        j.job.put_u8(432, 0);
    });
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    // QApplication is created first, even when the argument check then fails with exit code 2.
    if (argc < 2) {
        std::fprintf(stderr, "usage: feature_dialogs_shots <output folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    folder.mkpath(QStringLiteral("."));
    // The tree is a per-process copy of the test data, named after the process id. It is removed
    // first in case a stale copy of that name exists, and removed again at exit.
    const fs::path tree =
        fs::temp_directory_path() / ("vnt_feature_shots_" + std::to_string(QCoreApplication::applicationPid()));
    fs::remove_all(tree);
    fs::copy(VNT_TEST_DATA_DIR, tree, fs::copy_options::recursive);

    steady_engine_clock clock;
    silent_desk desk;
    app::engine_host host{desk, clock};
    app::session& changes = host.changes();
    ui::testing::scripted_dialogs asker;
    app::window_model model(host);
    // There is no parent widget, and the log sink drops every line.
    ui::window_services services{nullptr, host, asker, [](const log_line&) {}, model};
    // The app directory must be set to the copy and the start-up device must apply; otherwise the
    // program exits with 1 before drawing anything.
    if (!set_app_dir(tree) || !changes.start_up().device.applied) {
        std::fprintf(stderr, "the data tree does not load\n");
        return 1;
    }
    // The English pass runs first, then the Chinese one. Each file name ends in "en" or "zh".
    for (const bool chinese : {false, true}) {
        changes.switch_language(chinese ? 1 : 0);
        const QString language = chinese ? QStringLiteral("zh") : QStringLiteral("en");
        chip_shots(services, folder, language);
        nand_shots(services, folder, language);
    }
    // The host is closed before its data tree is deleted.
    host.close();
    fs::remove_all(tree);
    return 0;
}
