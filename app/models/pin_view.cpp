/*
 * Maps a chip's type and pin count to a socket view, and that view to the package pin each bit of
 * an 8-bit pin map stands for. pin_view() turns a map into one marker per bit: a set bit means
 * contact, a clear bit open circuit. A map equal to the view's empty-socket value marks every pin
 * open. read_pins_map decides whether there is a fresh map at all, and pins_without_contact lists
 * the clear bits as package pin numbers.
 */
#include "app/models/pin_view.h"

namespace vnt {
namespace {

constexpr socket_pin spi_8[] = {{"CS", 1}, {"DO", 2},  {"WP", 3},   {"GND", 4},
                                {"DI", 5}, {"CLK", 6}, {"Hold", 7}, {"VCC", 8}};
// Same label order as spi_8, so bit 0 is CS on either package; only the package pin numbers
// differ.
constexpr socket_pin spi_16[] = {{"CS", 7},  {"DO", 8},   {"WP", 9},   {"GND", 10},
                                 {"DI", 15}, {"CLK", 16}, {"Hold", 1}, {"VCC", 2}};
constexpr socket_pin i2c_8[] = {{"A0", 1},  {"A1", 2},  {"A2", 3}, {"GND", 4},
                                {"SDA", 5}, {"SCL", 6}, {"WP", 7}, {"VCC", 8}};
constexpr socket_pin microwire_8[] = {{"CS", 1},  {"CLK", 2}, {"DI", 3},    {"DO", 4},
                                      {"GND", 5}, {"ORG", 6}, {"pe/NC", 7}, {"VCC", 8}};
// Package pins of the 16-pin socket that no bit of the map reaches.
constexpr std::uint8_t spi_16_unmapped[] = {3, 4, 5, 6, 11, 12, 13, 14};
constexpr socket_pin spi_16_extra[] = {{"reset", 1}};

}  // namespace

std::string_view pin_view_name(pin_view_kind view)
{
    switch (view) {
    case pin_view_kind::spi_8: return "25 Series 8Pins";
    case pin_view_kind::spi_16: return "25 Series 16Pins";
    case pin_view_kind::i2c_8: return "24 Series 8Pins";
    case pin_view_kind::microwire_8: return "93 Series 8Pins";
    case pin_view_kind::none: break;
    }
    return {};
}

pin_view_kind pin_view_for(std::uint8_t chip_type, std::uint8_t pin_count)
{
    switch (chip_type) {
    // Only type 1 looks at the pin count: 16 picks the 16-pin view, and any other count the 8-pin
    // view.
    case 1: return pin_count == 16 ? pin_view_kind::spi_16 : pin_view_kind::spi_8;
    case 2: return pin_view_kind::spi_8;
    case 3: return pin_view_kind::i2c_8;
    case 4: return pin_view_kind::microwire_8;
    default: return pin_view_kind::none;
    }
}

std::span<const socket_pin> bit_pins(pin_view_kind view)
{
    switch (view) {
    case pin_view_kind::spi_8: return spi_8;
    case pin_view_kind::spi_16: return spi_16;
    case pin_view_kind::i2c_8: return i2c_8;
    case pin_view_kind::microwire_8: return microwire_8;
    case pin_view_kind::none: break;
    }
    return {};
}

std::span<const std::uint8_t> unmapped_pins(pin_view_kind view)
{
    return view == pin_view_kind::spi_16 ? std::span<const std::uint8_t>(spi_16_unmapped)
                                         : std::span<const std::uint8_t>();
}

std::span<const socket_pin> extra_labels(pin_view_kind view)
{
    return view == pin_view_kind::spi_16 ? std::span<const socket_pin>(spi_16_extra) : std::span<const socket_pin>();
}

// The bit of each view's GND entry: bit 4 (16) in the microwire_8 table, bit 3 (8) in the others.
std::uint8_t no_chip_value(pin_view_kind view) { return view == pin_view_kind::microwire_8 ? 16 : 8; }

rgb marker_colour(pin_marker marker)
{
    switch (marker) {
    case pin_marker::ok: return {0, 128, 0};
    case pin_marker::short_circuit: return {0, 0, 192};
    case pin_marker::open_circuit: return {255, 0, 0};
    case pin_marker::unused: break;
    }
    return {128, 128, 128};
}

pin_view_state pin_view(std::uint8_t chip_type, std::uint8_t pin_count, std::optional<std::uint8_t> pin_map)
{
    pin_view_state state;
    state.view = pin_view_for(chip_type, pin_count);
    state.measured = pin_map.has_value();
    // With no view or no map, every marker is unused and no_chip stays false; measured still tells
    // the two cases apart.
    if (state.view == pin_view_kind::none || !pin_map) {
        state.markers.fill(pin_marker::unused);
        return state;
    }
    state.no_chip = *pin_map == no_chip_value(state.view);
    for (std::size_t bit = 0; bit < state.markers.size(); ++bit) {
        // no_chip overrides the bits. For spi_8, map 8 (only GND set) gives eight open_circuit
        // markers, map 0xFF gives eight ok, and map 0xFE leaves only bit 0 (CS) open.
        const bool contact = !state.no_chip && ((*pin_map >> bit) & 1) != 0;
        // This loop produces only ok and open_circuit.
        state.markers[bit] = contact ? pin_marker::ok : pin_marker::open_circuit;
    }
    return state;
}

std::optional<std::uint8_t> read_pins_map(std::int32_t result, bool check_pins_on, std::uint8_t last_map)
{
    // Either case returns nothing even though last_map holds a value, so an older map is never
    // shown as this read's result.
    if (result != 0 || !check_pins_on)
        return std::nullopt;
    return last_map;
}

std::string pins_without_contact(std::uint8_t chip_type, std::uint8_t pin_count, std::uint8_t pin_map)
{
    const auto pins = bit_pins(pin_view_for(chip_type, pin_count));
    std::string text;
    for (std::size_t bit = 0; bit < 8; ++bit)
        if ((pin_map >> bit & 1) == 0) {
            // Without a view, the bit gives the number, bit 0 as 1. Example: map 0xFC on the
            // 16-pin view lists "7, 8"; with no view it lists "1, 2".
            const int pin = pins.empty() ? static_cast<int>(bit) + 1 : pins[bit].pin;
            text += (text.empty() ? "" : ", ") + std::to_string(pin);
        }
    return text;
}

}  // namespace vnt
