/*
 * Makes SIGINT and SIGTERM record a stop request and ignores SIGXFSZ while a guard lives,
 * restoring the previous actions in its destructor.
 */
#include "cli/interrupt.h"

#include "core/stop_request.h"

namespace vnt::cli {

namespace {

extern "C" void on_stop_signal(int signal)
{
    // When request_stop returns non-zero, the default action is restored and the signal raised
    // again, so the process ends killed by that same signal.
    if (request_stop(signal) != 0) {
        ::signal(signal, SIG_DFL);
        ::raise(signal);
    }
}

void install(int signal, void (*handler)(int), struct sigaction& old)
{
    // sa_flags stays 0, so without SA_RESTART a blocking call interrupted by the signal fails with
    // EINTR.
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, &old);
}

}  // namespace

interrupt_guard::interrupt_guard()
{
    clear_stop_request();
    install(SIGINT, on_stop_signal, old_int_);
    install(SIGTERM, on_stop_signal, old_term_);
    install(SIGXFSZ, SIG_IGN, old_xfsz_);
}

interrupt_guard::~interrupt_guard()
{
    ::sigaction(SIGINT, &old_int_, nullptr);
    ::sigaction(SIGTERM, &old_term_, nullptr);
    ::sigaction(SIGXFSZ, &old_xfsz_, nullptr);
}

}  // namespace vnt::cli
