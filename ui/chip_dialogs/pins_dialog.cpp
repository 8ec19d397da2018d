/*
 * Shows the result of a pin-contact check. socket_pins turns a pin_view_state into one package_pin
 * per socket pin, which socket_view paints and describes. The view sits beside a colour legend and
 * a note field. pins_dialog builds all this from a chip type, pin count and optional map, and its
 * three buttons end it with their answer as result code. ask_pins and show_read_pins run it
 * modally and map the code back to a pins_answer.
 */
#include "ui/chip_dialogs/pins_dialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/engine_host.h"

#include "ui/chip_dialogs/dialog_text.h"
#include "ui/chip_dialogs/package_painter.h"
#include "ui/chip_dialogs/read_only_field.h"
#include "ui/common/dialogs.h"
#include "ui/common/safe_answer.h"

namespace vnt::ui {
namespace {

std::size_t package_pin_count(pin_view_kind view)
{
    // 16 for the sixteen-pin SPI view, 0 for none, 8 for every other view.
    return view == pin_view_kind::spi_16 ? 16 : view == pin_view_kind::none ? 0 : 8;
}

// Each package pin with its labels and marker colour; pins the map does not
// cover show as not used.
std::vector<package_pin> socket_pins(const pin_view_state& state)
{
    // Every pin starts unlabelled in the not-used colour; only pins named by the bit map or the
    // extra labels change.
    std::vector<package_pin> pins(package_pin_count(state.view),
                                  package_pin{{}, colour_of(marker_colour(pin_marker::unused))});
    const auto add_label = [&](const socket_pin& labelled) {
        // `pin` counts from 1, and at() throws std::out_of_range for pin 0 or a pin past the
        // package's count. A pin labelled twice gets both names joined, as "A / B".
        QString& label = pins.at(labelled.pin - 1).label;
        label += (label.isEmpty() ? QString() : QStringLiteral(" / ")) + text_of(labelled.label);
    };
    const auto mapped = bit_pins(state.view);
    // Bit k colours its pin with markers[k], so markers needs an entry for every mapped bit. Extra
    // labels below only add text and keep the colour.
    for (std::size_t bit = 0; bit < mapped.size(); ++bit) {
        add_label(mapped[bit]);
        pins.at(mapped[bit].pin - 1).colour = colour_of(marker_colour(state.markers[bit]));
    }
    std::ranges::for_each(extra_labels(state.view), add_label);
    return pins;
}

}  // namespace

socket_view::socket_view(const pin_view_state& state, QWidget* parent) : QWidget(parent), state_(state)
{
    setAccessibleName(text_of(pin_view_name(state.view)));
    QStringList described;
    // Each entry gives pin number, labels and the colour's name, so the contact state is readable
    // without seeing the colours.
    const auto pins = socket_pins(state_);
    for (std::size_t i = 0; i < pins.size(); ++i) {
        described << QStringLiteral("%1 %2 %3").arg(i + 1).arg(pins[i].label, pins[i].colour.name());
    }
    setAccessibleDescription(described.join(QStringLiteral(", ")));
    setVisible(state.view != pin_view_kind::none);
}

QColor socket_view::pin_colour(std::uint8_t pin) const
{
    // The pins are rebuilt from the stored state on each call. A pin of 0 or past the count gives
    // an invalid QColor.
    const auto pins = socket_pins(state_);
    return pin >= 1 && pin <= pins.size() ? pins[pin - 1].colour : QColor();
}

QSize socket_view::sizeHint() const { return package_design_size(package_pin_count(state_.view)).toSize(); }

void socket_view::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint_package(painter, QRectF(rect()), palette(), text_of(pin_view_name(state_.view)), socket_pins(state_));
}

pins_dialog::pins_dialog(const pins_question& question, bool chinese, QWidget* parent)
    : pins_dialog(question.chip_type, question.pin_count, question.pin_map, chinese, parent)
{
}

pins_dialog::pins_dialog(std::uint8_t chip_type, std::uint8_t pin_count, std::optional<std::uint8_t> pin_map,
                         bool chinese, QWidget* parent)
    : QDialog(parent)
{
    const auto caption = [chinese](std::string_view control) {
        return caption_text(pins_read_captions(), control, chinese);
    };
    setWindowTitle(caption("title"));
    setAccessibleName(caption("title"));
    const pin_view_state state = pin_view(chip_type, pin_count, pin_map);

    auto* socket = new socket_view(state);
    // An empty socket takes priority. Otherwise a measured map needs no note and an unmeasured one
    // gets the not-measured caption. The field's own label is always the no-chip caption.
    const QString note = state.no_chip ? caption("no_chip") : state.measured ? QString() : caption("not_measured");
    QLineEdit* no_chip = read_only_field(caption("no_chip"), note);
    no_chip->setObjectName(QStringLiteral("no_chip"));

    auto* buttons = new QDialogButtonBox;
    const std::pair<std::string_view, pins_answer> answers[] = {
        {"retest", pins_answer::retest}, {"cancel", pins_answer::cancel}, {"ignore", pins_answer::ignore}};
    for (const auto& [control, answer] : answers) {
        QPushButton* button = buttons->addButton(caption(control), QDialogButtonBox::ActionRole);
        button->setObjectName(text_of(control));
        button->setAccessibleName(button->text());
        // Each button ends the dialog with its answer's integer value, which pins_answer_of maps
        // back.
        connect(button, &QPushButton::clicked, this, [this, answer] { done(static_cast<int>(answer)); });
    }

    auto* side = new QVBoxLayout;
    side->addWidget(build_legend(chinese));
    side->addWidget(no_chip);
    side->addStretch();
    auto* columns = new QHBoxLayout;
    columns->addWidget(socket, 1);
    columns->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(buttons);
    // Cancel is found by the object name the loop gave it; if that key changes, findChild returns
    // null and this dereference fails.
    make_enter_safe(*this, *buttons->findChild<QPushButton*>(QStringLiteral("cancel")));
}

QWidget* pins_dialog::build_legend(bool chinese)
{
    const std::pair<std::string_view, pin_marker> entries[] = {{"legend.ok", pin_marker::ok},
                                                               {"legend.short", pin_marker::short_circuit},
                                                               {"legend.open", pin_marker::open_circuit},
                                                               {"legend.unused", pin_marker::unused}};
    auto* legend = new QWidget;
    auto* grid = new QGridLayout(legend);
    grid->setContentsMargins(0, 0, 0, 0);
    int row = 0;
    for (const auto& [control, marker] : entries) {
        auto* swatch = new QLabel;
        swatch->setFixedSize(16, 16);
        swatch->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid #555;")
                                  .arg(colour_of(marker_colour(marker)).name()));
        auto* text = new QLabel(caption_text(pins_read_captions(), control, chinese));
        swatch->setAccessibleName(text->text());
        grid->addWidget(swatch, row, 0);
        grid->addWidget(text, row, 1);
        ++row;
    }
    return legend;
}

pins_answer pins_answer_of(int result)
{
    // Only ReTest and Ignore are matched; Cancel's own code and any other way of closing fall
    // through to cancel.
    return answer_of_result(result, {pins_answer::retest, pins_answer::ignore}, pins_answer::cancel);
}

pins_answer ask_pins(dialogs& asker, const pins_question& question, bool chinese, QWidget* parent)
{
    pins_dialog dialog(question, chinese, parent);
    return pins_answer_of(asker.run_modal(dialog));
}

bool show_read_pins(dialogs& asker, const app::engine_host& host, std::int32_t result, QWidget* parent)
{
    const wusb_def& job = host.job().job;
    pins_dialog dialog(job.chip_type(), job.pin_count(),
                       read_pins_map(result, job.check_pins() == 1, host.last_pin_map()), job.chinese(), parent);
    // Only ReTest counts; Ignore and Cancel both give false.
    return pins_answer_of(asker.run_modal(dialog)) == pins_answer::retest;
}

}  // namespace vnt::ui
