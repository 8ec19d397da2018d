// The preparation a front end runs on its own thread before it hands over a
// chip command: the programmer gets the application firmware of the selected
// chip family when it runs another one, then the job block.
#pragma once

#include <cstdint>

namespace vnt {

// 0 ready; 2 application firmware download failed; 3 job block store
// failed. Starts the message list with the outcome.
std::uint32_t check_app_work_download();

}  // namespace vnt
