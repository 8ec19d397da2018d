// The device selection window over the whole installed database: the search
// pass of one keystroke and the 100 ms timer's fill of the device list (for
// the slowest maker), each beside a bare scan that only looks for the text in
// every device name.
// Target: each under 16 ms, one frame.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "app/models/device_selection.h"
#include "core/app_dir.h"
#include "core/database.h"
#include "core/globals.h"

namespace {

using namespace vnt;
using milliseconds = std::chrono::duration<double, std::milli>;

class frozen_clock final : public engine_clock {
public:
    std::uint64_t now_ms() override { return now; }
    void pause_ms(std::uint32_t ms) override { now += ms; }
    void idle() override {}
    std::uint64_t now = 0;
};

// The least any search does: one look for the text in every device name.
std::size_t bare_scan(std::string_view text)
{
    std::size_t found = 0;
    const std::uint8_t* names = device_buff.data() + fhead.device_table();
    for (std::uint32_t i = 0; i < fhead.device_count(); ++i) {
        const auto* name = reinterpret_cast<const char*>(names + std::size_t{i} * device_def::record_size);
        found += std::string_view(name, strnlen(name, 24)).find(text) != std::string_view::npos ? 1 : 0;
    }
    return found;
}

template <typename F>
double best_of(int runs, F&& f)
{
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        best = std::min(best, milliseconds(std::chrono::steady_clock::now() - t0).count());
    }
    return best;
}

}  // namespace

int main()
{
    if (!set_app_dir(VNT_TEST_DATA_DIR) || LoadDeviceFile() == 0) {
        std::fprintf(stderr, "bench_selection: cannot load the database under %s\n", VNT_TEST_DATA_DIR);
        return 1;
    }
    constexpr int runs = 20;
    frozen_clock clock;
    device_selection model(clock);
    std::size_t listed = 0;
    const double search = best_of(runs, [&] {
        model.open();
        model.edit_search("25Q");
        listed = model.devices().size();
    });
    // The fill for every listed maker (the timer fills the first one); the slowest counts.
    model.open();
    model.edit_search("25Q");
    const auto makers = model.manufacturers();
    double fill = 0;
    std::size_t filled = 0;
    for (const auto& maker : makers) {
        const double one = best_of(runs, [&] { model.click_manufacturer(maker); });
        if (one > fill) {
            fill = one;
            filled = model.devices().size();
        }
    }
    std::size_t bare_found = 0;
    const double bare = best_of(runs, [&] { bare_found = bare_scan("25Q"); });
    std::printf("database: %u makers, %u devices; \"25Q\" lists %zu makers of %zu matching devices\n",
                fhead.manuf_count(), fhead.device_count(), listed, bare_found);
    std::printf("search keystroke: %.3f ms, bare name scan %.3f ms, ratio %.1f (target under 16 ms)\n", search, bare,
                search / bare);
    std::printf(
        "device list fill, slowest maker (%zu devices): %.3f ms, bare name scan %.3f ms, ratio %.1f (target under 16 ms)\n",
        filled, fill, bare, fill / bare);
    return 0;
}
