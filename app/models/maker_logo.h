// Which maker picture a manufacturer name selects. The pictures are kept in
// one list per initial letter; a name is compared exactly, letter case
// included, with the names of the lists in order A to Z, and the first equal
// name wins. Names of no list select the placeholder "NOT".
#pragma once

#include <cstdint>
#include <string_view>

namespace vnt {

struct maker_logo {
    char list = 'N';         // initial letter of the picture list
    std::uint8_t index = 3;  // position in that list
    std::string_view name = "NOT";

    bool placeholder() const { return name == "NOT"; }
    friend bool operator==(const maker_logo&, const maker_logo&) = default;
};

maker_logo maker_logo_for(std::string_view manufacturer);

}  // namespace vnt
