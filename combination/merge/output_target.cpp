/*
 * Picks the output path and format from the chosen name after trimming blanks. A ".hex" suffix in
 * any case keeps the name and selects HEX. Any other name selects binary, with ".bin" appended
 * unless it already ends that way in any case.
 */
#include "combination/merge/output_target.h"

#include <algorithm>

#include "combination/merge/text_scan.h"

namespace vnt::combination {
namespace {

bool ends_with_ignoring_case(std::string_view name, std::string_view lower_suffix)
{
    if (name.size() < lower_suffix.size()) {
        return false;
    }
    const auto tail = name.substr(name.size() - lower_suffix.size());
    // Only ASCII A–Z is folded, so lower_suffix must be given in lowercase. Other bytes must match
    // exactly.
    return std::equal(tail.begin(), tail.end(), lower_suffix.begin(), [](char c, char lower) {
        return (c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) == lower;
    });
}

}  // namespace

std::optional<output_target> output_target_for(std::string_view chosen_name)
{
    const std::string_view name = trim_blanks(chosen_name);
    if (name.empty()) {
        return std::nullopt;
    }
    if (ends_with_ignoring_case(name, ".hex")) {
        return output_target{std::string(name), output_format::hex};
    }
    std::string path(name);
    // "out.BIN" stays as it is, while "out.txt" becomes "out.txt.bin" and "out.hex.bak" becomes
    // "out.hex.bak.bin".
    if (!ends_with_ignoring_case(name, ".bin")) {
        path += ".bin";
    }
    return output_target{std::move(path), output_format::binary};
}

}  // namespace vnt::combination
