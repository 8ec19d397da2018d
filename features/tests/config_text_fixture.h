// Builds configuration description texts for the tests.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/db_records.h"

namespace vnt::test {

inline const std::string crlf = "\r\n";
// Labels keep three-character padding such as "TB " and "QE ", so tests can check that the blanks
// survive parsing.
inline const std::string status1_labels = "SRP,SEC,TB ,BP2,BP1,BP0,WEL,BSY";
inline const std::string status1_functions = "SRP0,SEC,TB,BP2,BP1,BP0,WEL,BUSY";
inline const std::string status2_labels = "SUS,CMP,LB3,LB2,LB1,(R),QE ,SRP";
inline const std::string status2_functions = "SUS,CMP,LB3,LB2,QE,(R),XYZ,SRP1";

// A section: "[key]", "{", two lines per register, "}".
inline std::string section(const std::string& key, const std::vector<std::string>& lines)
{
    // Lines end in CRLF, which is why tests add 2 to the position of "{" to reach the first
    // register line.
    std::string text = "[" + key + "]" + crlf + "{" + crlf;
    for (const auto& line : lines)
        text += line + crlf;
    return text + "}" + crlf;
}

inline std::span<const std::uint8_t> bytes(const std::string& text)
{
    // This is a view over the string's bytes, not a copy. It is valid only while the string lives
    // unchanged.
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

inline device_def device(const std::string& name, std::uint8_t registers)
{
    device_def dev;
    // Names longer than device_def::name_width are cut to fit, and the rest of the field keeps its
    // default-constructed contents.
    std::copy_n(name.begin(), std::min(name.size(), device_def::name_width), dev.name().begin());
    dev.set_config_count(registers);
    return dev;
}

}  // namespace vnt::test
