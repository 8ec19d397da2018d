// Carries the worker's questions to the front end's thread. The worker calls
// the operator_desk methods of the relay and blocks; the engine's wake-up
// hook then reports engine_event::question, and the front end calls serve(),
// which answers the pending question with the front end's desk on that
// thread (from inside the hook as well). close() releases a waiting worker at once with
// the answers of a closed dialog, so stopping the engine never hangs on a
// question nobody will answer.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>

#include "engine/operator_desk.h"

namespace vnt {

class question_relay final : public operator_desk {
public:
    bool confirm(const msgData_def& question) override;
    id_answer ask_id_mismatch(const id_question& question) override;
    pins_answer ask_pins(const pins_question& question) override;

    // Front end thread: answers the pending question, if any, with `desk`.
    // Returns true when it answered one.
    bool serve(operator_desk& desk);
    // Answers every waiting and later question as a closed dialog would.
    void close();
    // Accepts questions again after close().
    void reopen();

private:
    enum class state { idle, pending, serving };

    void ask(const std::function<void(operator_desk&)>& job);

    std::mutex mutex_;
    std::condition_variable changed_;
    state state_ = state::idle;
    bool closed_ = false;
    const std::function<void(operator_desk&)>* job_ = nullptr;
};

}  // namespace vnt
