#pragma once

#include <QDialog>
#include <QWidget>
#include <cstdint>
#include <optional>

#include "app/models/pin_view.h"
#include "engine/operator_desk.h"

namespace vnt::app {
class engine_host;
}

namespace vnt::ui {

class dialogs;

// The answer a dialog result code stands for.
pins_answer pins_answer_of(int result);

// The socket of the chip's family with one marker per pin, coloured by the
// pin-contact state.
class socket_view final : public QWidget {
    Q_OBJECT

public:
    explicit socket_view(const pin_view_state& state, QWidget* parent = nullptr);

    // The colour the marker of package pin `pin` (from 1) is drawn in.
    QColor pin_colour(std::uint8_t pin) const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    pin_view_state state_;
};

// The pin-contact window: the socket view, the legend, "Not IC!" for an empty
// socket or a note that the pins were not measured (no map), and ReTest /
// Cancel / Ignore. A button ends the dialog with its answer as the result
// code; closing it any other way answers Cancel.
class pins_dialog final : public QDialog {
    Q_OBJECT

public:
    pins_dialog(const pins_question& question, bool chinese, QWidget* parent = nullptr);
    pins_dialog(std::uint8_t chip_type, std::uint8_t pin_count, std::optional<std::uint8_t> pin_map, bool chinese,
                QWidget* parent = nullptr);

    pins_answer answer() const { return pins_answer_of(result()); }

private:
    QWidget* build_legend(bool chinese);
};

pins_answer ask_pins(dialogs& asker, const pins_question& question, bool chinese, QWidget* parent);

// After the main window's Read Pins command, whatever its result: the
// window on the map it measured, or on none. True when the operator asks to
// test again.
bool show_read_pins(dialogs& asker, const app::engine_host& host, std::int32_t result, QWidget* parent);

}  // namespace vnt::ui
