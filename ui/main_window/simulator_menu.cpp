/*
 * Adds a Simulator menu whose entries each send one setting to the programmer simulator through
 * configure_used_programmer, then report the result. The add helper makes an action named
 * "simulator.<key>.<caption>" that sends a fixed key and value. The chip key takes a socket_chips
 * name, the selected device's name or "none"; the protect key takes "all"; the faults key takes
 * one rule string from faults, or an empty string. The captions are in English only.
 */
#include "ui/main_window/simulator_menu.h"

#include <QMenu>
#include <QMenuBar>
#include <array>
#include <string_view>

#include "app/engine_host.h"
#include "core/byte_text.h"

namespace vnt::ui {
namespace {

// One chip of each interface family the database holds.
constexpr std::array<std::string_view, 4> socket_chips{"W25Q64JV", "W25N01GV", "24C02", "AT93C46 X16"};

// Pairs a menu caption with the rule string sent unchanged to the simulator.
struct fault {
    const char* caption;
    const char* rules;  // the simulator's fault rules
};
constexpr std::array<fault, 6> faults{{
    {"Verify fails (one bit flipped)", "flip addr=0x10 mask=0x01"},
    {"Chip ID differs", "chip-id value=123456"},
    {"Pin 3 without contact", "open-pin pin=3"},
    {"Programmer busy", "busy count=all"},
    {"Programmer unplugged (back after 3 scans)", "unplug at=1 replug=3"},
    {"Programmer refuses the next erase", "refuse on=erase"},
}};

}  // namespace

void add_simulator_menu(QMenuBar& bar, const app::simulator_control& simulator, const app::engine_host& host,
                        std::function<void(const QString&)> report)
{
    QMenu* menu = bar.addMenu(QStringLiteral("&Simulator"));
    menu->setObjectName(QStringLiteral("simulator"));
    const auto add = [&](QMenu* into, const QString& caption, const char* key, const QString& value,
                         const QString& said) {
        QAction* action = into->addAction(caption);
        action->setObjectName(QStringLiteral("simulator.%1.%2").arg(QString::fromLatin1(key), caption));
        // Each action keeps its key, value and message; on acceptance the message is reported,
        // otherwise the refused value is named.
        QObject::connect(action, &QAction::triggered, menu, [=] {
            const bool taken = simulator.configure_used_programmer(key, value.toStdString());
            report(taken ? said : QStringLiteral("The simulator refused: %1").arg(value));
        });
    };

    QMenu* chips = menu->addMenu(QStringLiteral("Insert Chip"));
    for (const auto name : socket_chips) {
        const QString chip = QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
        add(chips, chip, "chip", chip, QStringLiteral("Simulated socket: %1").arg(chip));
    }
    QAction* selected = chips->addAction(QStringLiteral("The Selected Device"));
    selected->setObjectName(QStringLiteral("simulator.chip.selected"));
    // The device name is read from the job at click time, so this entry follows later device
    // changes.
    QObject::connect(selected, &QAction::triggered, menu, [=, &host] {
        const std::string name = field_text(host.job().device.name());
        const bool taken = simulator.configure_used_programmer("chip", name);
        // Unlike add, a refusal here says the simulator has no model of the named chip.
        report(taken ? QStringLiteral("Simulated socket: %1").arg(QString::fromStdString(name))
                     : QStringLiteral("The simulator has no model of %1").arg(QString::fromStdString(name)));
    });
    // "none" under the chip key empties the socket.
    add(menu, QStringLiteral("Remove Chip"), "chip", QStringLiteral("none"), QStringLiteral("Simulated socket: empty"));
    add(menu, QStringLiteral("Protect the whole chip"), "protect", QStringLiteral("all"),
        QStringLiteral("Simulated chip: every block write-protected"));
    menu->addSeparator();

    QMenu* injected = menu->addMenu(QStringLiteral("Inject Fault"));
    for (const auto& [caption, rules] : faults)
        add(injected, QString::fromLatin1(caption), "faults", QString::fromLatin1(rules),
            QStringLiteral("Simulated fault: %1").arg(QString::fromLatin1(caption)));
    // An empty value under the faults key is what clears the injected faults.
    add(menu, QStringLiteral("Clear Faults"), "faults", QString(), QStringLiteral("Simulated faults cleared"));
}

}  // namespace vnt::ui
