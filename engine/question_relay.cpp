#include "engine/question_relay.h"

#include "engine/engine_events.h"

namespace vnt {

bool question_relay::confirm(const msgData_def& question)
{
    bool ok = false;
    ask([&](operator_desk& desk) { ok = desk.confirm(question); });
    return ok;
}

id_answer question_relay::ask_id_mismatch(const id_question& question)
{
    id_answer answer = id_answer::end;
    ask([&](operator_desk& desk) { answer = desk.ask_id_mismatch(question); });
    return answer;
}

pins_answer question_relay::ask_pins(const pins_question& question)
{
    pins_answer answer = pins_answer::cancel;
    ask([&](operator_desk& desk) { answer = desk.ask_pins(question); });
    return answer;
}

void question_relay::ask(const std::function<void(operator_desk&)>& job)
{
    closed_desk closed;
    std::unique_lock lock(mutex_);
    // One question at a time: the worker is the only asker.
    changed_.wait(lock, [&] { return state_ == state::idle || closed_; });
    if (closed_) {
        job(closed);
        return;
    }
    job_ = &job;
    state_ = state::pending;
    changed_.notify_all();
    // The front end may serve the question from inside the hook.
    lock.unlock();
    wake_front_end(engine_event::question);
    lock.lock();
    changed_.wait(lock, [&] { return state_ == state::idle || (closed_ && state_ == state::pending); });
    if (state_ == state::pending) {
        // Withdrawn before the front end took it.
        state_ = state::idle;
        job_ = nullptr;
        job(closed);
    }
}

bool question_relay::serve(operator_desk& desk)
{
    std::unique_lock lock(mutex_);
    if (state_ != state::pending)
        return false;
    state_ = state::serving;
    const auto* job = job_;
    lock.unlock();
    (*job)(desk);
    lock.lock();
    state_ = state::idle;
    job_ = nullptr;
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
