// End-to-end fixture: the engine over the link bound to the programmer
// simulator library, with a manual clock and scripted operator answers.
#pragma once

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/globals.h"
#include "engine/engine_clock.h"
#include "engine/engine_state.h"
#include "engine/message_list.h"
#include "engine/operator_desk.h"
#include "engine/usb_send.h"
#include "link/cusb.h"
#include "link/link_lock.h"
#include "link/transport.h"
#include "link/usb_binding.h"

namespace vnt::test {

// The simulator's control functions, reached in the library the link binds.
class sim_control {
public:
    static sim_control& get()
    {
        static sim_control instance;
        return instance;
    }
    void reset() { reset_(); }
    void set(const std::string& key, const std::string& value)
    {
        ASSERT_EQ(configure_(key.c_str(), value.c_str()), 0) << key << "=" << value;
    }

private:
    sim_control()
    {
        set_usb_library_path(VNT561SIM_PATH);
        handle_ = dlopen(VNT561SIM_PATH, RTLD_NOW);
        reset_ = reinterpret_cast<int (*)()>(dlsym(handle_, "vnt561sim_reset"));
        configure_ = reinterpret_cast<int (*)(const char*, const char*)>(dlsym(handle_, "vnt561sim_configure"));
    }
    void* handle_ = nullptr;
    int (*reset_)() = nullptr;
    int (*configure_)(const char*, const char*) = nullptr;
};

// Waits for another thread, running `each_pass` between looks; the deadline
// only ends a test that hangs.
template <typename Predicate>
bool eventually(Predicate done, const std::function<void()>& each_pass = {})
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        if (each_pass)
            each_pass();
        std::this_thread::yield();
    }
    return true;
}

// Time moves only when a test moves it; waits return at once.
class manual_clock final : public engine_clock {
public:
    std::uint64_t now_ms() override { return now_; }
    void pause_ms(std::uint32_t ms) override
    {
        now_ += ms;
        paused_ms += ms;
    }
    void idle() override { std::this_thread::yield(); }

    std::uint64_t paused_ms = 0;

private:
    std::atomic<std::uint64_t> now_{0};
};

// Answers from queues; records what was asked.
class scripted_desk final : public operator_desk {
public:
    bool confirm(const msgData_def& q) override
    {
        confirmations.push_back(q);
        return on_confirm ? on_confirm(q) : confirm_answer;
    }
    id_answer ask_id_mismatch(const id_question& q) override
    {
        id_questions.push_back(q);
        return id_answer_value;
    }
    pins_answer ask_pins(const pins_question& q) override
    {
        pin_questions.push_back(q);
        if (pin_answers.empty())
            return pins_answer::cancel;
        const auto a = pin_answers.front();
        pin_answers.pop_front();
        if (on_pins)
            on_pins();
        return a;
    }

    bool ask_unprotect(const unprotect_question& q) override
    {
        unprotect_questions.push_back(q);
        return unprotect_answer;
    }

    bool confirm_answer = false;
    bool unprotect_answer = false;
    std::vector<unprotect_question> unprotect_questions;
    std::function<bool(const msgData_def&)> on_confirm;  // set: answers in place of confirm_answer
    id_answer id_answer_value = id_answer::end;
    std::deque<pins_answer> pin_answers;
    std::function<void()> on_pins;
    std::vector<msgData_def> confirmations;
    std::vector<id_question> id_questions;
    std::vector<pins_question> pin_questions;
};

// A command header the host sent, from the simulator's trace.
struct traced_header {
    std::uint8_t group = 0;
    std::uint8_t object = 0;
    std::uint32_t start = 0, end = 0, aux = 0, total = 0;
};

class engine_test : public ::testing::Test {
protected:
    void SetUp() override
    {
        set_link_pause([](std::chrono::milliseconds) {});
        sim().reset();
        sim().set("version", "H100");
        trace_path_ =
            std::filesystem::temp_directory_path() / ("vnt_engine_trace_" + std::to_string(::getpid()) + ".txt");
        msglist.start("", 0);
        wusb.clear();
        devi.clear();
        reset_engine_state();  // after the job block: the worker's language copy follows it
        use_chip(chip_spi_nor, 8u << 20);
        connect();
    }

    void TearDown() override
    {
        engine.usb_Colse();
        set_link_pause({});
        std::filesystem::remove(trace_path_);
    }

    static sim_control& sim() { return sim_control::get(); }

    void use_chip(std::uint8_t type, std::uint32_t size)
    {
        wusb.set_chip_type(type);
        wusb.set_chip_size(size);
        wusb.set_prog_len(size);
        for (auto& s : wusb.auto_steps())
            s = 1;
        wusb.set_erase_mode(1);
    }

    // What the monitor's first successful check does, without the offer.
    void connect()
    {
        link_guard guard = lock_link();
        ASSERT_TRUE(cusb.Connent());
        UsbConnectStatus = 1;
        newUsb = 1;
    }

    // As at start-up: the link closed and the monitor yet to connect.
    void disconnect()
    {
        {
            link_guard guard = lock_link();
            cusb.Close();
        }
        UsbConnectStatus = 0;
        newUsb = 0;
    }

    // The job block as the preparation sends it, then one dispatch step.
    std::uint32_t run(std::uint32_t code)
    {
        {
            link_guard guard = lock_link();
            cusb.OptionDownLoad();
        }
        usb_send_func = code;
        engine.usb_send_read_function();
        return usb_send_func_ret;
    }

    std::vector<std::string> messages() const
    {
        std::vector<std::string> out;
        for (std::uint32_t i = 0; i < msglist.count(); ++i)
            out.push_back(msglist.entry(i).text);
        return out;
    }

    void start_trace() { sim().set("trace", trace_path_.string()); }

    // The headers written since start_trace().
    std::vector<traced_header> traced_headers()
    {
        sim().set("trace", "");
        std::vector<traced_header> out;
        std::ifstream in(trace_path_);
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            std::string dir, ep, count, bytes;
            fields >> dir >> ep >> count >> bytes;
            if (dir != "OUT" || count != "40" || bytes.size() != 128 || (bytes[0] != '5'))
                continue;
            std::vector<std::uint8_t> b;
            for (std::size_t i = 0; i < bytes.size(); i += 2)
                b.push_back(static_cast<std::uint8_t>(std::stoi(bytes.substr(i, 2), nullptr, 16)));
            if (b[0] != 'T' && b[0] != 'R')
                continue;
            out.push_back({b[6], b[28], load_le32(&b[8]), load_le32(&b[12]), load_le32(&b[16]), load_le32(&b[20])});
        }
        return out;
    }

    // What the simulated chip did since start_trace() (the trace's NOTE lines).
    std::vector<std::string> traced_notes()
    {
        sim().set("trace", "");
        std::ifstream in(trace_path_);
        std::vector<std::string> notes;
        for (std::string line; std::getline(in, line);)
            if (line.starts_with("NOTE "))
                notes.push_back(line.substr(5));
        return notes;
    }

    // The number of command headers (of any kind) written since start_trace().
    std::size_t traced_commands()
    {
        sim().set("trace", "");
        std::ifstream in(trace_path_);
        std::size_t count = 0;
        std::string line;
        while (std::getline(in, line))
            count += line.starts_with("OUT 01 40 ") ? 1 : 0;
        return count;
    }

    static std::vector<std::uint8_t> object_commands(const std::vector<traced_header>& headers)
    {
        std::vector<std::uint8_t> out;
        for (const auto& h : headers)
            if (h.group == 1)
                out.push_back(h.object);
        return out;
    }

    manual_clock clock;
    scripted_desk desk;
    usb_send engine{desk, clock};

private:
    std::filesystem::path trace_path_;
};

}  // namespace vnt::test
