// SIGTERM (a logout, a service manager, `kill`) closes the window the way
// the operator's close does, so the settings are written back and the
// program exits normally instead of being killed mid-way. Nobody may be
// there to answer a question: `close` closes without asking.
#pragma once

#include <functional>
#include <memory>

class QObject;
class QSocketNotifier;

namespace vnt::ui {

class close_on_sigterm final {
public:
    // Catches SIGTERM while this object lives and then runs `close` on the
    // thread of `window`, which must outlive it.
    close_on_sigterm(QObject& window, std::function<void()> close);
    ~close_on_sigterm();
    close_on_sigterm(const close_on_sigterm&) = delete;
    close_on_sigterm& operator=(const close_on_sigterm&) = delete;

private:
    int read_end_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace vnt::ui
