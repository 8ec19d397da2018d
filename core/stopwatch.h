// The operation stopwatch: started when an operation is requested, read
// for the "TIME: " line. Monotonic; the clock is replaceable for tests.
#pragma once

#include <chrono>
#include <functional>

namespace vnt {

class stopwatch {
public:
    using clock_fn = std::function<std::chrono::steady_clock::time_point()>;

    explicit stopwatch(clock_fn clock = std::chrono::steady_clock::now);

    void start();
    // Seconds since the last start; does not stop the stopwatch.
    double elapsed() const;

private:
    clock_fn clock_;
    std::chrono::steady_clock::time_point started_;
};

// The process-wide stopwatch; used from the thread that starts operations.
stopwatch& process_stopwatch();
void Get_time_start();
double Get_time_end();

}  // namespace vnt
