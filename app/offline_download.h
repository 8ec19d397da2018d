// The offline Down Load button as an operation for the engine host: the
// button's checks, the control mode the programmer gets (written under the
// job lock), the preparation and code 10.
#pragma once

#include <cstdint>
#include <functional>

#include "app/operation.h"
#include "engine/offline_button.h"

namespace vnt::app {

// `started` hears the status line once the hand-over is decided; `finished`
// the worker's result when the download is over.
operation offline_download_operation(std::function<void(const offline_start_result&)> started,
                                     std::function<void(std::uint32_t)> finished = {});

}  // namespace vnt::app
