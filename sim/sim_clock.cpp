/*
 * A real-time clock: reads steady_clock in nanoseconds and really blocks the calling thread.
 */
#include "sim/sim_clock.h"

#include <thread>

namespace vnt::sim {

sim_clock::duration steady_sim_clock::now() const
{
    return std::chrono::duration_cast<duration>(std::chrono::steady_clock::now().time_since_epoch());
}

void steady_sim_clock::sleep_for(duration d)
{
    // Zero or negative durations return at once.
    if (d > duration::zero())
        std::this_thread::sleep_for(d);
}

}  // namespace vnt::sim
