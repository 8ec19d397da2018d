/*
 * Parses the register layout text line by line into a layout_set, recording an error for each bad
 * line and reading on. A "layout NAME FILE" line opens a layout, and the lines after it add
 * registers until the next layout line. finish then flags layouts left without registers.
 * layout_set::find searches by name and also guards against duplicate names during parsing.
 */
#include "tools/register_layouts.h"

#include <algorithm>

#include "tools/text_fields.h"

namespace vnt {

// A linear search that returns a pointer into layouts; the pointer is valid until the vector next
// grows.
const register_layout* layout_set::find(std::string_view name) const
{
    const auto it = std::find_if(layouts.begin(), layouts.end(),
                                 [&](const register_layout& layout) { return layout.name == name; });
    return it == layouts.end() ? nullptr : &*it;
}

namespace {

// The configuration file separates bit names with "," and ends lines with CR LF.
bool valid_bit_name(std::string_view name)
{
    // Printable ASCII other than space and comma, 1 to 23 characters.
    return !name.empty() && name.size() <= max_bit_name &&
           std::all_of(name.begin(), name.end(), [](char c) { return c > ' ' && c <= '~' && c != ','; });
}

bool valid_file_name(std::string_view name)
{
    return !name.empty() && name.size() <= max_config_file_name && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
               c == '.';
    });
}

class layout_reader {
public:
    explicit layout_reader(layout_set& set) : set_(set) {}

    // Blank lines and lines whose first word starts with '#' are skipped; every other line that is
    // not a layout line is read as a register.
    void line(std::size_t number, std::string_view text)
    {
        line_ = number;
        const auto words = split_words(text);
        if (words.empty() || words[0].starts_with('#'))
            return;
        if (words[0] == "layout")
            start_layout(words);
        else
            add_register(words);
    }

    void finish()
    {
        for (const auto& layout : set_.layouts)
            if (layout.registers.empty())
                set_.errors.push_back("layout " + layout.name + " describes no register");
    }

private:
    void refuse(const std::string& what)
    {
        set_.errors.push_back("register layouts, line " + std::to_string(line_) + ": " + what);
    }

    void start_layout(const std::vector<std::string_view>& words)
    {
        // Cleared first, so register lines after a refused layout line are refused as outside a
        // layout rather than added to the previous layout.
        current_ = nullptr;
        if (words.size() != 3)
            return refuse("expected 'layout NAME FILE'");
        const std::string name(words[1]);
        const std::string file(words[2]);
        if (set_.find(name))
            return refuse("layout " + name + " is defined twice");
        if (!valid_file_name(file))
            return refuse("file name '" + file + "' must be 1 to " + std::to_string(max_config_file_name) +
                          " letters, digits, '_', '-' or '.'");
        if (std::any_of(set_.layouts.begin(), set_.layouts.end(),
                        [&](const register_layout& other) { return other.file == file; }))
            return refuse("file " + file + " already belongs to another layout");
        // Only the newest layout is pointed at, so emplace_back moving earlier elements never
        // leaves current_ dangling.
        current_ = &set_.layouts.emplace_back(register_layout{name, file, {}});
    }

    void add_register(const std::vector<std::string_view>& words)
    {
        if (!current_)
            return refuse("register line outside a layout");
        // Checked before the word count, so a fourth register line is refused for the count
        // whatever its shape.
        if (current_->registers.size() == max_registers)
            return refuse("layout " + current_->name + " has more than 3 registers");
        if (words.size() != 9)
            return refuse("expected a default value and eight bit names");
        const auto value = parse_hex(words[0]);
        // Requires exactly two hex digits, such as 5C; a single digit or a longer word is refused
        // even if it parses.
        if (words[0].size() != 2 || !value)
            return refuse("default value '" + std::string(words[0]) + "' is not two hex digits");
        register_description reg;
        reg.default_value = static_cast<std::uint8_t>(*value);
        // words[1] names bit 7 and words[8] names bit 0. One bad name drops the whole register.
        for (std::size_t bit = 0; bit < 8; ++bit) {
            if (!valid_bit_name(words[bit + 1]))
                return refuse("bit name '" + std::string(words[bit + 1]) + "' must be 1 to " +
                              std::to_string(max_bit_name) + " characters without blanks or commas");
            reg.bits[bit] = std::string(words[bit + 1]);
        }
        current_->registers.push_back(std::move(reg));
    }

    layout_set& set_;
    register_layout* current_ = nullptr;
    std::size_t line_ = 0;
};

}  // namespace

layout_set read_register_layouts(std::string_view text)
{
    layout_set set;
    layout_reader reader(set);
    const auto lines = split_lines(text);
    // Lines are numbered from 1 for the messages.
    for (std::size_t i = 0; i < lines.size(); ++i)
        reader.line(i + 1, lines[i]);
    reader.finish();
    return set;
}

}  // namespace vnt
