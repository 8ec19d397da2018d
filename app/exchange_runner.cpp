/*
 * Runs one exchange job at a time on a jthread and queues its result under mutex_. deliver swaps
 * the queue out under the lock and runs the results outside it. Because busy_ is cleared first, a
 * result may start the next job.
 */
#include "app/exchange_runner.h"

#include <utility>

#include "engine/engine_events.h"

namespace vnt::app {

exchange_runner::~exchange_runner() { finish(); }

bool exchange_runner::start(exchange_job job)
{
    if (busy_)
        return false;
    // A helper whose job already ended is joined before it is replaced.
    if (helper_.joinable())
        helper_.join();
    busy_ = true;
    helper_ = std::jthread([this, job = std::move(job)] {
        exchange_result result = job();
        {
            std::lock_guard lock(mutex_);
            done_.push_back(std::move(result));
        }
        wake_front_end(engine_event::exchange);
    });
    return true;
}

void exchange_runner::deliver()
{
    std::vector<exchange_result> done;
    {
        std::lock_guard lock(mutex_);
        done.swap(done_);
    }
    if (done.empty())
        return;
    // busy_ is cleared only when a result actually arrived, so an early deliver leaves a running
    // job busy.
    busy_ = false;
    for (auto& result : done)
        if (result)
            result();
}

void exchange_runner::finish()
{
    if (helper_.joinable())
        helper_.join();
    deliver();
}

}  // namespace vnt::app
