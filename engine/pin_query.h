// The socket query of mass production: is the programmer idle, and which
// pins of the socket make contact. Runs on the calling thread under the link
// lock; it neither opens nor closes the chip.
#pragma once

#include <cstdint>
#include <optional>

namespace vnt {

struct socket_pins {
    bool programmer_idle = false;         // the status query answered 0
    std::optional<std::uint8_t> pin_map;  // nothing when not asked or the pin test failed
};

socket_pins query_socket_pins();

}  // namespace vnt
