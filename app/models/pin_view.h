// The pin-contact window's socket view: which socket picture a chip gets,
// which package pin each bit of the pin map stands for, and the colour of
// each pin's marker. Closing the window any way but its three buttons
// answers Cancel.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/models/colour.h"

namespace vnt {

enum class pin_view_kind : std::uint8_t { none, spi_8, spi_16, i2c_8, microwire_8 };

enum class pin_marker : std::uint8_t { ok, short_circuit, open_circuit, unused };

struct socket_pin {
    std::string_view label;
    std::uint8_t pin = 0;
};

// "25 Series 8Pins", ...; empty for none.
std::string_view pin_view_name(pin_view_kind view);

// By interface type: SPI NOR with 16 pins the 16-pin view, other SPI NOR and
// SPI NAND the 8-pin SPI view, I2C and Microwire their views, MCU none.
pin_view_kind pin_view_for(std::uint8_t chip_type, std::uint8_t pin_count);

// The package pin of each bit of the pin map, bit 0 first; empty for none.
std::span<const socket_pin> bit_pins(pin_view_kind view);

// Package pins with a marker the map never changes (shown as not used), and
// extra labels a view carries beside the bit table.
std::span<const std::uint8_t> unmapped_pins(pin_view_kind view);
std::span<const socket_pin> extra_labels(pin_view_kind view);

// The map of an empty socket, where only the ground pin answers.
std::uint8_t no_chip_value(pin_view_kind view);

rgb marker_colour(pin_marker marker);

struct pin_view_state {
    pin_view_kind view = pin_view_kind::none;
    std::array<pin_marker, 8> markers{};  // by bit
    bool no_chip = false;                 // show "Not IC!"
    bool measured = true;                 // false: no map to show, every marker not used
};

// Without a map (the pins were not measured) the markers say nothing.
pin_view_state pin_view(std::uint8_t chip_type, std::uint8_t pin_count, std::optional<std::uint8_t> pin_map);

// The map the Read Pins command measured: nothing when the "Pins Contact
// Check" option kept it from reading the pins, or when it failed (`result`
// not 0) before the map came; the last map kept is then an older one.
std::optional<std::uint8_t> read_pins_map(std::int32_t result, bool check_pins_on, std::uint8_t last_map);

// The package pins whose bit is clear in `pin_map`, as the chip's view
// numbers them ("1, 2, 3"); a chip without a view numbers socket positions.
std::string pins_without_contact(std::uint8_t chip_type, std::uint8_t pin_count, std::uint8_t pin_map);

}  // namespace vnt
