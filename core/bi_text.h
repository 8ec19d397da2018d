// An operator-visible text in English and Chinese. The language byte of the
// job block (0 English, any other value Chinese) picks the form at the
// moment the text is shown.
#pragma once

#include <string>
#include <string_view>

#include "core/wusb.h"

namespace vnt {

struct bi_text {
    std::string_view en;
    std::string_view zh;

    std::string_view text(bool chinese) const { return chinese ? zh : en; }
    std::string in(const wusb_def& job) const { return std::string(text(job.chinese())); }
};

}  // namespace vnt
