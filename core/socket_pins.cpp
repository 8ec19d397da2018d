/*
 * Judges socket contact from the pin-test bitmap, naming the ground-pin bits and the I2C map with
 * pins 1-3 open.
 */
#include "core/socket_pins.h"

#include "core/wusb.h"

namespace vnt {

namespace {

constexpr std::uint8_t ground_pin_4 = 0x08;
constexpr std::uint8_t ground_pin_5 = 0x10;
constexpr std::uint8_t address_pins_open = 0xF8;

}  // namespace

std::uint8_t empty_socket_map(std::uint8_t chip_type)
{
    return chip_type == chip_microwire_eeprom ? ground_pin_5 : ground_pin_4;
}

bool pins_make_contact(std::uint8_t chip_type, std::uint8_t pin_map)
{
    return pin_map == all_pins_contact || (chip_type == chip_i2c_eeprom && pin_map == address_pins_open);
}

}  // namespace vnt
