// SIGTERM (a logout, a service manager, `kill`) closes the window the way
// the operator's close does, so the settings are written back and the
// program exits normally instead of being killed mid-way.
#pragma once

#include <memory>

class QSocketNotifier;
class QWidget;

namespace vnt::ui {

class close_on_sigterm final {
public:
    // Catches SIGTERM while this object lives; `window` must outlive it.
    explicit close_on_sigterm(QWidget& window);
    ~close_on_sigterm();
    close_on_sigterm(const close_on_sigterm&) = delete;
    close_on_sigterm& operator=(const close_on_sigterm&) = delete;

private:
    int read_end_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace vnt::ui
