// The Auto page's result panel: the outcome of the last automatic run in a
// word a production line reads from two metres, PASS in green or FAIL in red
// with why it failed. It keeps the outcome while the log is cleared and the
// prompts blink, until the next run is handed over (in mass production:
// the next chip inserted).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/log_line.h"

namespace vnt {

enum class chip_verdict : std::uint8_t { none, running, pass, fail };

struct result_view {
    std::string word;    // "PASS", "FAIL", "RUNNING"; empty before the first run
    std::string reason;  // the failure's lines, one per line
    log_colour colour = log_colour::info;
    std::string spoken;  // the word and the reason in one sentence, for a screen reader

    friend bool operator==(const result_view&, const result_view&) = default;
};

class result_panel {
public:
    void run_started();
    // `reasons`: why a run with a result other than 0 failed.
    void run_ended(std::uint32_t result, std::vector<std::string> reasons);

    chip_verdict verdict() const { return verdict_; }
    result_view view(bool chinese) const;

private:
    chip_verdict verdict_ = chip_verdict::none;
    std::vector<std::string> reasons_;
};

}  // namespace vnt
