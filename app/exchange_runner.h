// Runs the front end's short programmer exchanges (status query and job
// preparation before a command, version query, chip detection, pin and UID
// waits) on a helper thread, one at a time, so the front end's thread never
// waits on the link. A job returns what is to be done with its result; that
// runs on the front end's thread in deliver(), in the order the jobs ended.
// The engine's wake-up hook reports engine_event::exchange when one is over.
#pragma once

#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace vnt::app {

using exchange_result = std::function<void()>;
using exchange_job = std::function<exchange_result()>;

class exchange_runner {
public:
    exchange_runner() = default;
    ~exchange_runner();
    exchange_runner(const exchange_runner&) = delete;
    exchange_runner& operator=(const exchange_runner&) = delete;

    // False while another job runs or waits to be delivered.
    bool start(exchange_job job);
    // True from start() until its result was delivered.
    bool busy() const { return busy_; }
    // Front end's thread: runs the results of finished jobs.
    void deliver();
    // Waits for a running job to end (its result is then delivered).
    void finish();

private:
    std::mutex mutex_;
    std::jthread helper_;
    std::vector<exchange_result> done_;
    bool busy_ = false;
};

}  // namespace vnt::app
