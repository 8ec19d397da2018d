/*
 * Builds the Auto page and keeps its item check boxes in step with the job block. Ticking a box
 * gathers every box into an item_choice, applies it through apply_change and unticks an item the
 * job refused, then announces job_items. The page itself listens for job_items and repaints every
 * box from the job, so the boxes always end up showing the job block's state. Counters and the
 * stop limit are only created here and handed out through accessors; the unprotect option is saved
 * at once outside the job.
 */
#include "ui/main_window/auto_page.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/auto_items.h"
#include "app/engine_host.h"
#include "app/models/window_model.h"
#include "app/stop_after_option.h"
#include "app/unprotect_choice.h"
#include "ui/common/qt_text.h"
#include "ui/common/window_services.h"
#include "ui/main_window/result_display.h"
#include "ui/main_window/window_controls.h"

namespace vnt::ui {

auto_page::auto_page(app::window_model& model, window_controls& controls, window_services& services)
    : model_(model), controls_(controls), services_(services)
{
    auto* column = new QVBoxLayout(this);
    auto* items = new QGroupBox(this);
    controls.add(main_control::auto_items, items);
    auto* item_grid = new QGridLayout(items);
    for (int i = 0; i < static_cast<int>(app::auto_item_count); ++i) {
        auto* number = new QLabel(QString::number(i + 1), items);
        auto* box = new QCheckBox(items);
        controls.add(controls_of_item[static_cast<std::size_t>(i)].check_box, box);
        connect(box, &QAbstractButton::clicked, this, &auto_page::choose_items);
        number->setBuddy(box);
        // Two items per row: index i sits at row i / 2, column pair (i % 2) * 2, so index 4 (label
        // "5") lands in row 2, columns 0 and 1, and index 5 in columns 2 and 3.
        item_grid->addWidget(number, i / 2, (i % 2) * 2);
        item_grid->addWidget(box, i / 2, (i % 2) * 2 + 1);
    }

    auto* runs = new QGroupBox(this);
    auto* run_row = new QHBoxLayout(runs);
    for (const main_control key : {main_control::auto_start, main_control::auto_mass}) {
        auto* button = new QPushButton(runs);
        controls.add(key, button);
        run_row->addWidget(button);
    }

    auto* counters = new QGridLayout;
    const auto add_counter = [&](int row, main_control key) {
        auto* label = new QLabel(this);
        controls.add(key, label);
        // Read-only and starting at "00000"; whoever holds the accessor fills it in.
        auto* counter = new QLineEdit(QStringLiteral("00000"), this);
        counter->setObjectName(qs(name_of(key)) + QStringLiteral(".value"));
        counter->setReadOnly(true);
        counter->setFocusPolicy(Qt::ClickFocus);  // Tab passes it by
        counter->setAlignment(Qt::AlignRight);
        label->setBuddy(counter);
        controls.add_described(key, counter);
        counters->addWidget(label, row, 0);
        counters->addWidget(counter, row, 1);
        return counter;
    };
    success_counter_ = add_counter(0, main_control::auto_success);
    fail_counter_ = add_counter(1, main_control::auto_fail);

    // Host-only, like the unprotect option below.
    auto* stop_label = new QLabel(this);
    controls.add(main_control::auto_stop_after, stop_label);
    stop_after_ = new QSpinBox(this);
    stop_after_->setObjectName(qs(name_of(main_control::auto_stop_after)) + QStringLiteral(".value"));
    // Zero up to stop_after_most are the only values the spin box accepts.
    stop_after_->setRange(0, static_cast<int>(app::stop_after_most));
    stop_after_->setAlignment(Qt::AlignRight);
    stop_label->setBuddy(stop_after_);
    controls.add_described(main_control::auto_stop_after, stop_after_);
    counters->addWidget(stop_label, 2, 0);
    counters->addWidget(stop_after_, 2, 1);

    result_ = new result_display(this);
    controls.add(main_control::auto_result, result_);

    // Host-only: kept in the settings file, never in the job.
    auto* unprotect = new QCheckBox(this);
    controls.add(main_control::auto_unprotect, unprotect);
    unprotect->setChecked(app::unprotect_without_asking());
    connect(unprotect, &QAbstractButton::clicked, this, [this](bool ticked) {
        // A non-empty reply means the choice could not be kept; it is logged as ng while the box
        // keeps the user's tick.
        if (const auto why = app::keep_unprotect_without_asking(ticked); !why.empty())
            services_.log({log_colour::ng, why});
    });

    column->addWidget(items);
    column->addWidget(runs);
    column->addWidget(unprotect);
    column->addLayout(counters);
    column->addWidget(result_);
    column->addStretch();

    // Only job_items changes concern this page; other window changes are ignored.
    model.subscribe([this](app::window_change what) {
        if (what == app::window_change::job_items)
            show_job_items();
    });
}

void auto_page::choose_items()
{
    app::item_choice chosen{};
    for (std::size_t i = 0; i < chosen.size(); ++i)
        chosen[i] = controls_.button(controls_of_item[i].check_box)->isChecked();
    std::optional<app::auto_item> refused;
    if (apply_change(services_, [&](app::job_edit& j) { refused = app::choose_auto_items(j.job, j.device, chosen); })) {
        // The refused item's box is unticked only when the change itself went through; a refused
        // change leaves the repaint below to restore the boxes.
        if (refused)
            controls_.button(controls_of_item[static_cast<std::size_t>(*refused)].check_box)->setChecked(false);
    }
    // The boxes show what the job block holds, also after a refusal; an item
    // may change an area of the Setting page.
    model_.changed(app::window_change::job_items);
}

void auto_page::show_job_items()
{
    const auto& job = model_.host().job().job;
    const auto& steps = job.auto_steps();
    // All items but the last mirror auto_steps, 1 meaning ticked; the last mirrors secreg_on
    // instead.
    for (std::size_t i = 0; i + 1 < app::auto_item_count; ++i)
        controls_.button(controls_of_item[i].check_box)->setChecked(steps[i] == 1);
    controls_.button(controls_of_item[app::auto_item_count - 1].check_box)->setChecked(job.secreg_on() == 1);
}

}  // namespace vnt::ui
