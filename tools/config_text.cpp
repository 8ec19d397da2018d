#include "tools/config_text.h"

namespace vnt {

namespace {

constexpr std::string_view line_end = "\r\n";

// Labels are the datasheets' bit numbers (S7 .. S0, S15 .. S8, S23 .. S16),
// three characters each, so that the line is exactly 31 characters long.
std::string label_line(std::size_t register_index)
{
    std::string line;
    for (std::size_t bit = 0; bit < 8; ++bit) {
        std::string label = "S" + std::to_string(register_index * 8 + 7 - bit);
        label.resize(3, ' ');
        line += label;
        if (bit != 7)
            line += ',';
    }
    return line;
}

std::string bit_name_line(const register_description& reg)
{
    std::string line;
    for (std::size_t bit = 0; bit < 8; ++bit) {
        line += reg.bits[bit];
        if (bit != 7)
            line += ',';
    }
    return line;
}

}  // namespace

std::string config_file_text(const register_layout& layout, const std::vector<std::string>& keys)
{
    std::string body;
    for (std::size_t r = 0; r < layout.registers.size(); ++r) {
        body += label_line(r);
        body += line_end;
        body += bit_name_line(layout.registers[r]);
        body += line_end;
    }
    std::string text;
    for (const auto& key : keys) {
        text += "[" + key + "]";
        text += line_end;
        text += "{";
        text += line_end;
        text += body;
        text += "}";
        text += line_end;
    }
    return text;
}

}  // namespace vnt
