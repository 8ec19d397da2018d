// An operator-visible text in English and Chinese; the job block's language
// byte picks the form at the moment it is shown.
#pragma once

#include <string>
#include <string_view>

#include "core/wusb.h"

namespace vnt {

struct dual_text {
    std::string_view en;
    std::string_view zh;

    std::string in(const wusb_def& job) const { return std::string(job.chinese() ? zh : en); }
};

}  // namespace vnt
