// The production log line of an automatic run that the worker ended, as the
// window and the command line both write it: the run's records, result and
// image, and the programmer it ran on, to the folder the settings name.
#pragma once

#include <cstdint>
#include <optional>

#include "app/engine_host.h"
#include "app/programmer_queries.h"
#include "core/log_line.h"

namespace vnt::app {

// Nothing when the line was written; otherwise the red line that says why not.
std::optional<log_line> log_automatic_run(const engine_host& host, std::uint32_t result,
                                          const programmer_identity& programmer);

}  // namespace vnt::app
