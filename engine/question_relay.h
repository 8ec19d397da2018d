// Carries the worker's questions to the front end's thread. The worker calls
// the operator_desk methods of the relay and blocks; the engine's wake-up
// hook then reports engine_event::question, and the front end calls serve(),
// which answers the pending question with the front end's desk on that
// thread (from inside the hook as well). close() releases a waiting worker at
// once with the answers of a closed dialog, even while the front end still
// shows the question (the late answer is then dropped), so stopping the
// engine never hangs on a question nobody will answer.
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

#include "engine/operator_desk.h"

namespace vnt {

class question_relay final : public operator_desk {
public:
    bool confirm(const msgData_def& question) override;
    id_answer ask_id_mismatch(const id_question& question) override;
    pins_answer ask_pins(const pins_question& question) override;
    bool ask_unprotect(const unprotect_question& question) override;
    void store_read_id(std::uint32_t id) override;

    // Front end thread: answers the pending question, if any, with `desk`.
    // Returns true when it answered one.
    bool serve(operator_desk& desk);
    // Answers every waiting and later question as a closed dialog would.
    void close();
    // Accepts questions again after close().
    void reopen();

private:
    struct asked_question;
    template <typename Answer, typename Ask>
    Answer ask(Ask ask_desk);

    std::mutex mutex_;
    std::condition_variable changed_;
    std::shared_ptr<asked_question> pending_;
    bool serving_ = false;
    bool closed_ = false;
};

}  // namespace vnt
