// Time as the simulator sees it. The steady clock really waits; the manual
// clock only moves its hands, so tests of timeouts and slow chips run at once.
#pragma once

#include <chrono>

namespace vnt::sim {

class sim_clock {
public:
    using duration = std::chrono::nanoseconds;

    virtual ~sim_clock() = default;
    virtual duration now() const = 0;
    virtual void sleep_for(duration d) = 0;
};

class steady_sim_clock final : public sim_clock {
public:
    duration now() const override;
    void sleep_for(duration d) override;
};

class manual_clock final : public sim_clock {
public:
    duration now() const override { return now_; }
    void sleep_for(duration d) override { now_ += d; }

private:
    duration now_{};
};

}  // namespace vnt::sim
