// The main window's speed and memory on the simulated programmer:
// start to shown beside a bare Qt Widgets program (target: ratio at most 2),
// idle CPU with the 10 ms timer over 10 s (under 1 % of a core), resident
// memory idle with W25Q64JV selected (under 150 MB), the longest the window
// thread is kept from its events while commands run (under 50 ms), and
// closing during a long erase (under 1 s).
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>

#include "app/window_clock.h"
#include "ui/common/testing/scripted_dialogs.h"
#include "ui/main_window/bench/bench_setup.h"
#include "ui/main_window/main_window.h"

namespace {

using namespace vnt;

double process_cpu_seconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

double resident_megabytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmRSS:"))
            return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// Runs the event loop, sleeping between events, until `done` or the limit.
template <typename Predicate>
bool run_until(Predicate done, int limit_ms)
{
    QElapsedTimer waited;
    waited.start();
    QEventLoop loop;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (done() || waited.elapsed() > limit_ms)
            loop.quit();
    });
    look.start(5);
    if (!done())
        loop.exec();
    return done();
}

// Best wall time of `runs` starts of `program`, in milliseconds.
double best_start_ms(const QString& program, int runs)
{
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        QProcess process;
        process.start(program, {});
        if (!process.waitForFinished(60000) || process.exitCode() != 0)
            return -1;
        best = std::min(best, static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    return best;
}

class workplace {
public:
    explicit workplace(const char* timing) : dir_(bench::simulated_workplace(timing)) {}
    ~workplace()
    {
        window_.reset();
        std::filesystem::remove_all(dir_);
    }
    // Starts the window and waits until the programmer is connected and quiet.
    bool open()
    {
        if (dir_.empty())
            return false;
        window_ = std::make_unique<ui::main_window>(dialogs_, clock_, ui::maker_links{});
        window_->resize(1000, 680);
        window_->show();
        return window_->start_up() && run_until([&] { return window_->programmer().has_value(); }, 30000) &&
               run_until([&] { return idle(); }, 30000);
    }
    bool idle() const { return window_->host().idle(); }
    void trigger(const char* key) { window_->findChild<QAction*>(QString::fromLatin1(key))->trigger(); }
    ui::main_window& window() { return *window_; }
    void answer_next_question(bool yes) { dialogs_.yes_no_answers.push_back(yes); }

private:
    std::filesystem::path dir_;
    // Answers what the window asks, as the operator would: closing during
    // an operation asks whether to stop it.
    ui::testing::scripted_dialogs dialogs_;
    app::window_clock clock_;
    std::unique_ptr<ui::main_window> window_;
};

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QString bin = QCoreApplication::applicationDirPath();

    const double window_start = best_start_ms(bin + QStringLiteral("/window_start_probe"), 5);
    const double bare_start = best_start_ms(bin + QStringLiteral("/bare_window_probe"), 5);
    std::printf(
        "main window start to shown: %.1f ms, bare Qt Widgets program: %.1f ms, ratio %.2f (target at most 2)\n",
        window_start, bare_start, window_start / bare_start);

    {
        workplace place("zero");
        if (!place.open()) {
            std::fprintf(stderr, "bench_main_window: the simulated programmer did not connect\n");
            return 1;
        }
        std::printf("resident memory idle with W25Q64JV: %.1f MB (target under 150 MB)\n", resident_megabytes());

        const double cpu_before = process_cpu_seconds();
        QElapsedTimer idle_time;
        idle_time.start();
        QEventLoop idle_loop;
        QTimer::singleShot(10000, &idle_loop, &QEventLoop::quit);
        idle_loop.exec();
        const double cpu = (process_cpu_seconds() - cpu_before) / (static_cast<double>(idle_time.elapsed()) / 1000.0);
        std::printf("idle CPU over 10 s with the 10 ms timer: %.2f %% of a core (target under 1 %%)\n", cpu * 100.0);

        // The longest gap between two turns of the window's event loop.
        QElapsedTimer since_turn;
        since_turn.start();
        qint64 longest_ns = 0;
        QTimer turns;
        turns.setTimerType(Qt::PreciseTimer);
        QObject::connect(&turns, &QTimer::timeout, [&] {
            longest_ns = std::max(longest_ns, since_turn.nsecsElapsed());
            since_turn.restart();
        });
        turns.start(1);
        for (const char* command : {"operate.read", "operate.erase", "operate.program", "operate.verify",
                                    "operate.auto", "operate.read_id"}) {
            const std::uint32_t taken = place.window().host().commands_taken();
            place.trigger(command);
            run_until([&] { return place.window().host().commands_taken() > taken && place.idle(); }, 60000);
        }
        turns.stop();
        std::printf(
            "longest window-thread block during read, erase, program, verify, auto, read ID of W25Q64JV: "
            "%.1f ms (target under 50 ms)\n",
            static_cast<double>(longest_ns) / 1e6 - 1.0);
    }

    {
        workplace place("realistic-fs");
        if (!place.open()) {
            std::fprintf(stderr, "bench_main_window: the simulated programmer did not connect\n");
            return 1;
        }
        const std::uint32_t taken = place.window().host().commands_taken();
        place.trigger("operate.erase");
        run_until(
            [&] { return place.window().host().commands_taken() > taken && place.window().host().command_pending(); },
            30000);
        run_until([] { return false; }, 300);  // the erase is under way
        place.answer_next_question(true);      // "Stop it and quit?"
        QElapsedTimer closing;
        closing.start();
        place.window().close();
        std::printf("closing during a long erase: %.1f ms (target under 1000 ms)\n",
                    static_cast<double>(closing.nsecsElapsed()) / 1e6);
    }
    return 0;
}
