/*
 * Times with a replaceable clock; a function-local static stopwatch backs Get_time_start and
 * Get_time_end.
 */
#include "core/stopwatch.h"

#include <utility>

namespace vnt {

// clock_ is declared first, so it is set before started_ calls it.
stopwatch::stopwatch(clock_fn clock) : clock_(std::move(clock)), started_(clock_()) {}

void stopwatch::start() { started_ = clock_(); }

double stopwatch::elapsed() const { return std::chrono::duration<double>(clock_() - started_).count(); }

stopwatch& process_stopwatch()
{
    static stopwatch watch;
    return watch;
}

void Get_time_start() { process_stopwatch().start(); }

double Get_time_end() { return process_stopwatch().elapsed(); }

}  // namespace vnt
