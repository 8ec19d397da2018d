#include "engine/wake_signal.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace vnt {

wake_signal::wake_signal() : fd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    if (fd_ < 0)
        throw std::system_error(errno, std::generic_category(), "eventfd");
}

wake_signal::~wake_signal() { ::close(fd_); }

void wake_signal::wake() noexcept
{
    const std::uint64_t one = 1;
    // Fails only when the counter is full, and then it is readable anyway.
    [[maybe_unused]] const auto written = ::write(fd_, &one, sizeof one);
}

bool wake_signal::wait(engine_clock& clock, std::uint32_t limit_ms)
{
    if (!clock.wait_readable(fd_, limit_ms))
        return false;
    std::uint64_t count = 0;
    // Reading resets the counter: the wakes so far are consumed.
    [[maybe_unused]] const auto read = ::read(fd_, &count, sizeof count);
    return true;
}

}  // namespace vnt
