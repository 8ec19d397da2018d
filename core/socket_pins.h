// What the pin test's map tells about the socket, by interface type. Bit i
// of the map is set when position i + 1 of the 8-pin socket makes contact.
#pragma once

#include <cstdint>

namespace vnt {

inline constexpr std::uint8_t all_pins_contact = 0xFF;

// The map of an empty socket, where only the ground pin answers: pin 4 (8),
// or pin 5 (16) on a Microwire EEPROM.
std::uint8_t empty_socket_map(std::uint8_t chip_type);

// Every pin the chip needs makes contact: all of them, except that an I2C
// EEPROM also works with its address pins 1-3 open (0xF8).
bool pins_make_contact(std::uint8_t chip_type, std::uint8_t pin_map);

}  // namespace vnt
