/*
 * Tests the pin view model. pin_view_for picks a socket drawing from the interface type and pin
 * count, and bit_pins gives the package pin for each bit of the eight-bit contact map. pin_view
 * turns a map into one marker per bit, plus flags for an empty socket and for whether a map was
 * measured. read_pins_map decides whether a kept map belongs to the current command, and
 * pins_without_contact names the cleared bits by package pin number.
 */
#include "app/models/pin_view.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vnt {
namespace {

using enum pin_marker;

TEST(PinView, ViewByTypeAndPinCount)
{
    struct view_case {
        std::uint8_t type, pins;
        pin_view_kind view;
        std::string_view name;
    };
    // Only type 1 uses the 16-pin drawing. Type 2 with 16 pins still gets the 8-pin SPI drawing,
    // and types 0 and 5 have none.
    const view_case cases[] = {
        {1, 16, pin_view_kind::spi_16, "25 Series 16Pins"},
        {1, 8, pin_view_kind::spi_8, "25 Series 8Pins"},
        {2, 16, pin_view_kind::spi_8, "25 Series 8Pins"},
        {3, 8, pin_view_kind::i2c_8, "24 Series 8Pins"},
        {4, 8, pin_view_kind::microwire_8, "93 Series 8Pins"},
        {5, 8, pin_view_kind::none, ""},
        {0, 8, pin_view_kind::none, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pin_view_for(c.type, c.pins), c.view) << int{c.type} << "/" << int{c.pins};
        EXPECT_EQ(pin_view_name(c.view), c.name);
    }
}

TEST(PinView, BitsStandForThePackagePins)
{
    const auto pins_of = [](pin_view_kind view) {
        std::vector<int> pins;
        for (const auto& p : bit_pins(view)) {
            pins.push_back(p.pin);
        }
        return pins;
    };
    // In the 16-pin view bit 0 is package pin 7 and bit 7 is pin 2, while the 8-pin SPI view maps
    // bit n to pin n + 1.
    EXPECT_EQ(pins_of(pin_view_kind::spi_16), (std::vector<int>{7, 8, 9, 10, 15, 16, 1, 2}));
    EXPECT_EQ(pins_of(pin_view_kind::spi_8), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(bit_pins(pin_view_kind::microwire_8)[4].label, "GND");
    EXPECT_EQ(bit_pins(pin_view_kind::i2c_8)[4].label, "SDA");
    // Eight of the sixteen pins have no bit, and the 16-pin view carries extra labels, the first
    // being reset.
    EXPECT_EQ(unmapped_pins(pin_view_kind::spi_16).size(), 8u);
    EXPECT_TRUE(unmapped_pins(pin_view_kind::spi_8).empty());
    EXPECT_EQ(extra_labels(pin_view_kind::spi_16)[0].label, "reset");
    EXPECT_TRUE(bit_pins(pin_view_kind::none).empty());
}

TEST(PinView, MarkersFollowTheMapUnlessTheSocketIsEmpty)
{
    struct marker_case {
        std::uint8_t type;
        std::uint8_t map;
        std::array<pin_marker, 8> markers;
        bool no_chip;
    };
    const std::array<pin_marker, 8> all_open{open_circuit, open_circuit, open_circuit, open_circuit,
                                             open_circuit, open_circuit, open_circuit, open_circuit};
    // The empty-socket codes are the same ones read_socket reads as empty: 0x08 for types 1 and 3,
    // and 0x10 for type 4. Each gives every marker open and sets no_chip. A set bit means contact,
    // so 0xFE for type 2 leaves only bit 0 open, and 0x08 for type 4 keeps only pin 4 in contact.
    const marker_case cases[] = {
        {3, 0x08, all_open, true},
        {1, 0x08, all_open, true},
        {4, 0x10, all_open, true},
        // Only ground (pin 5, bit 4) without contact in the 93-series view.
        {4, 0xEF, {ok, ok, ok, ok, open_circuit, ok, ok, ok}, false},
        {4,
         0x08,
         {open_circuit, open_circuit, open_circuit, ok, open_circuit, open_circuit, open_circuit, open_circuit},
         false},
        {1, 0xFF, {ok, ok, ok, ok, ok, ok, ok, ok}, false},
        {2, 0xFE, {open_circuit, ok, ok, ok, ok, ok, ok, ok}, false},
    };
    for (const auto& c : cases) {
        const auto state = pin_view(c.type, 8, c.map);
        EXPECT_EQ(state.markers, c.markers) << int{c.type} << " map " << int{c.map};
        EXPECT_EQ(state.no_chip, c.no_chip) << int{c.type} << " map " << int{c.map};
    }
    EXPECT_EQ(pin_view(5, 8, 0xFF).view, pin_view_kind::none);
}

TEST(PinView, ReadPinsShowsAMapOnlyWhenItWasMeasured)
{
    struct read_case {
        std::int32_t result;
        bool check_pins_on;
        std::optional<std::uint8_t> shown;
    };
    // The kept map 0xFB is an older one unless this command measured it.
    for (const auto& c : {read_case{0, true, 0xFB}, read_case{0, false, std::nullopt}, read_case{1, true, std::nullopt},
                          read_case{2, true, std::nullopt}}) {
        // Only result 0 with pin checking on shows the kept map; every other row shows none.
        EXPECT_EQ(read_pins_map(c.result, c.check_pins_on, 0xFB), c.shown) << c.result << c.check_pins_on;
    }
    // Without a map the view still picks its drawing, but it marks every pin unused and sets
    // neither measured nor no_chip.
    const auto unmeasured = pin_view(1, 8, std::nullopt);
    EXPECT_FALSE(unmeasured.measured);
    EXPECT_FALSE(unmeasured.no_chip);
    EXPECT_EQ(unmeasured.view, pin_view_kind::spi_8);
    EXPECT_TRUE(std::ranges::all_of(unmeasured.markers, [](pin_marker m) { return m == pin_marker::unused; }));
    EXPECT_TRUE(pin_view(1, 8, 0x08).measured);
}

TEST(PinView, PinsWithoutContactAreNamedAsThePackageNumbersThem)
{
    // Pins are listed in bit order rather than sorted, so in the 16-pin view 0x3E gives "7, 1, 2".
    // A full map gives an empty string.
    const struct {
        std::uint8_t type;
        std::uint8_t pin_count;
        std::uint8_t map;
        const char* pins;
    } cases[] = {
        {3, 8, 0xF8, "1, 2, 3"}, {4, 8, 0xEF, "5"}, {1, 16, 0x3E, "7, 1, 2"},  // bits 0, 6 and 7 of the 16-pin view
        {5, 8, 0x7F, "8"},                                                     // no view: the socket position
        {1, 8, 0xFF, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pins_without_contact(c.type, c.pin_count, c.map), c.pins) << int{c.type} << " map " << int{c.map};
}

TEST(PinView, LegendColours)
{
    // The legend colours are RGB triples; ok and unused must differ so the two markers can be told
    // apart.
    EXPECT_EQ(marker_colour(short_circuit), (rgb{0, 0, 192}));
    EXPECT_EQ(marker_colour(open_circuit), (rgb{255, 0, 0}));
    EXPECT_NE(marker_colour(ok), marker_colour(unused));
}

}  // namespace
}  // namespace vnt
