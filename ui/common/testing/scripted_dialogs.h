// A dialog interface that answers from a script and records what was asked,
// for window tests that run without a screen.
#pragma once

#include <QDialog>
#include <QList>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "ui/common/dialogs.h"

namespace vnt::ui::testing {

class scripted_dialogs final : public dialogs {
public:
    std::deque<std::optional<file_answer>> file_answers;  // nothing left: cancelled
    std::deque<bool> yes_no_answers;                      // nothing left: no
    std::deque<int> modal_results;                        // nothing left: rejected
    // Each runs on the next modal window before it answers, as the operator
    // would fill it in (nothing left: the window is left as it opened).
    std::deque<std::function<void(QDialog&)>> modal_actions;
    bool open_url_result = true;
    // Set: looks at or plays the operator inside each modal window. Its
    // result is then the next of modal_results, or with none queued the
    // window's own (Rejected unless a click accepted it).
    std::function<void(QDialog&)> on_modal;

    QList<file_question> files_asked;
    QList<message> messages;  // shown and asked, in order
    QList<QString> modal_titles;
    std::vector<std::unique_ptr<QDialog>> shown_without_waiting;  // kept open for a look
    QList<QUrl> urls_opened;

    std::optional<file_answer> ask_file(QWidget*, const file_question& question) override
    {
        files_asked.push_back(question);
        return take(file_answers, std::optional<file_answer>{});
    }
    void show_message(QWidget*, const message& shown) override { messages.push_back(shown); }
    bool ask_yes_no(QWidget*, const message& question) override
    {
        messages.push_back(question);
        return take(yes_no_answers, false);
    }
    int run_modal(QDialog& dialog) override
    {
        modal_titles.push_back(dialog.windowTitle());
        if (auto act = take(modal_actions, std::function<void(QDialog&)>{}))
            act(dialog);
        if (on_modal) {
            on_modal(dialog);
            if (modal_results.empty())
                return dialog.result();
        }
        return take(modal_results, int{QDialog::Rejected});
    }
    // Kept here, not by the window that opened it, which may go first.
    void show_without_waiting(std::unique_ptr<QDialog> dialog) override
    {
        dialog->setParent(nullptr);
        shown_without_waiting.push_back(std::move(dialog));
    }
    bool open_url(const QUrl& url) override
    {
        urls_opened.push_back(url);
        return open_url_result;
    }

private:
    // GCC 12 at -O2 takes a moved-from optional of Qt strings for uninitialised.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
    template <typename T>
    static T take(std::deque<T>& queue, T fallback)
    {
        if (queue.empty())
            return fallback;
        T front = std::move(queue.front());
        queue.pop_front();
        return front;
    }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
};

}  // namespace vnt::ui::testing
