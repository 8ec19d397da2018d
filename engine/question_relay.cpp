#include "engine/question_relay.h"

#include <memory>

#include "engine/engine_events.h"

namespace vnt {

// One question in flight. The front end runs `job` on a copy of this
// record; the worker may leave (the relay was closed) while the dialog is
// still open, so the answer lands here and never on the worker's stack.
struct question_relay::asked_question {
    std::function<void(operator_desk&)> job;
    bool answered = false;
};

template <typename Answer, typename Ask>
Answer question_relay::ask(Ask ask_desk)
{
    auto answer = std::make_shared<Answer>();
    auto q = std::make_shared<asked_question>();
    q->job = [answer, ask_desk](operator_desk& desk) { *answer = ask_desk(desk); };
    std::unique_lock lock(mutex_);
    // One question at a time: the worker is the only asker.
    changed_.wait(lock, [&] { return pending_ == nullptr || closed_; });
    if (!closed_) {
        pending_ = q;
        lock.unlock();
        // The front end may serve the question from inside the hook.
        wake_front_end(engine_event::question);
        lock.lock();
        changed_.wait(lock, [&] { return q->answered || closed_; });
        if (pending_ == q)
            pending_ = nullptr;
        if (q->answered)
            return *answer;
    }
    closed_desk closed;
    return ask_desk(closed);
}

bool question_relay::confirm(const msgData_def& question)
{
    return ask<bool>([question](operator_desk& desk) { return desk.confirm(question); });
}

id_answer question_relay::ask_id_mismatch(const id_question& question)
{
    return ask<id_answer>([question](operator_desk& desk) { return desk.ask_id_mismatch(question); });
}

pins_answer question_relay::ask_pins(const pins_question& question)
{
    return ask<pins_answer>([question](operator_desk& desk) { return desk.ask_pins(question); });
}

bool question_relay::ask_unprotect(const unprotect_question& question)
{
    return ask<bool>([question](operator_desk& desk) { return desk.ask_unprotect(question); });
}

void question_relay::store_read_id(std::uint32_t id)
{
    ask<bool>([id](operator_desk& desk) {
        desk.store_read_id(id);
        return true;
    });
}

bool question_relay::serve(operator_desk& desk)
{
    std::shared_ptr<asked_question> q;
    {
        std::lock_guard lock(mutex_);
        if (pending_ == nullptr || serving_)
            return false;
        q = pending_;
        serving_ = true;
    }
    q->job(desk);
    std::lock_guard lock(mutex_);
    serving_ = false;
    q->answered = true;
    if (pending_ == q)
        pending_ = nullptr;
    changed_.notify_all();
    return true;
}

void question_relay::close()
{
    std::lock_guard lock(mutex_);
    closed_ = true;
    changed_.notify_all();
}

void question_relay::reopen()
{
    std::lock_guard lock(mutex_);
    closed_ = false;
}

}  // namespace vnt
