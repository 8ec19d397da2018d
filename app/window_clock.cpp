#include "app/window_clock.h"

#include <chrono>
#include <thread>

namespace vnt::app {

void window_clock::idle()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

}  // namespace vnt::app
