/*
 * Turns SIGTERM into a call on the window's thread through a socket pair: the handler writes one
 * byte to one end, and a socket notifier on the other end wakes the event loop. The connected
 * lambda then drains the bytes and runs the close callback. The handler is installed only after
 * the notifier exists, and the destructor restores the default action before closing both ends.
 */
#include "ui/main_window/close_on_sigterm.h"

#include <sys/socket.h>
#include <unistd.h>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <system_error>

namespace vnt::ui {

namespace {

// Where the handler reports a signal: writing one byte is all a signal
// handler may safely do; the event loop does the rest.
int signal_write_end = -1;

void on_sigterm(int)
{
    // Saved and restored because the write may change errno under the code the signal interrupted.
    const int saved_errno = errno;
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(signal_write_end, &byte, 1);
    errno = saved_errno;
}

void set_sigterm_action(void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
}

}  // namespace

close_on_sigterm::close_on_sigterm(QObject& window, std::function<void()> close)
{
    int ends[2];
    // Non-blocking, so the handler's write fails instead of blocking on a full socket, and the
    // drain loop below ends once the socket is empty.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, ends) != 0)
        throw std::system_error(errno, std::generic_category(), "cannot create the SIGTERM socket pair");
    signal_write_end = ends[0];
    read_end_ = ends[1];
    notifier_ = std::make_unique<QSocketNotifier>(read_end_, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, &window, [this, close = std::move(close)] {
        char bytes[16];
        while (::read(read_end_, bytes, sizeof bytes) > 0) {
        }
        close();
    });
    set_sigterm_action(on_sigterm);
}

close_on_sigterm::~close_on_sigterm()
{
    set_sigterm_action(SIG_DFL);
    notifier_.reset();
    ::close(signal_write_end);
    ::close(read_end_);
    signal_write_end = -1;
}

}  // namespace vnt::ui
