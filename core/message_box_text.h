// The texts of a two-line message box: title, first and second line.
#pragma once

#include <string>

namespace vnt {

struct message_box_text {
    std::string title;
    std::string line1;
    std::string line2;

    friend bool operator==(const message_box_text&, const message_box_text&) = default;
};

}  // namespace vnt
