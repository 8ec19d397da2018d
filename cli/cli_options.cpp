/*
 * Turns the command-line words into an options value or a one-line error. Flags and valued options
 * are applied as they come, the remaining positional words give the command and its arguments, and
 * check_command then tests that combination against the command table. Small name tables map each
 * choice option's words to values, and name_of reads them backwards for printing. For gang,
 * worker_arguments rebuilds the raw words for the inner runs without the gang word and without
 * --programmers.
 */
#include "cli/cli_options.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <utility>

#include "cli/command_table.h"
#include "cli/help_text.h"

namespace vnt::cli {

namespace {

// Linear search: the first entry whose name equals the word wins, and nullopt is returned when
// none does.
template <typename T, std::size_t N>
std::optional<T> choice(std::string_view value, const std::array<std::pair<std::string_view, T>, N>& table)
{
    for (const auto& [name, v] : table)
        if (name == value)
            return v;
    return std::nullopt;
}

// These tables serve both parsing and printing; the word abort maps to id_answer::end.
constexpr std::array<std::pair<std::string_view, id_answer>, 3> id_answers{
    {{"abort", id_answer::end}, {"skip", id_answer::skip}, {"save", id_answer::save}}};
constexpr std::array<std::pair<std::string_view, pins_answer>, 3> pins_answers{
    {{"retest", pins_answer::retest}, {"cancel", pins_answer::cancel}, {"ignore", pins_answer::ignore}}};
constexpr std::array<std::pair<std::string_view, bool>, 2> yes_no{{{"yes", true}, {"no", false}}};
constexpr std::array<std::pair<std::string_view, bool>, 2> on_off{{{"on", true}, {"off", false}}};
// --lang stores 0 for en and 1 for zh.
constexpr std::array<std::pair<std::string_view, std::uint8_t>, 2> languages{{{"en", 0}, {"zh", 1}}};

// The order is load-bearing: a name's index here is the slot parse_steps sets in app::item_choice
// and the value step_name indexes by.
constexpr std::array<std::string_view, app::auto_item_count> step_names{"erase",  "blank",  "program",
                                                                        "verify", "config", "secreg"};

// Only these options take a value, either after '=' or as the next word; any other word starting
// with '-' must be a flag.
constexpr std::array<std::string_view, 15> value_options{
    "--app-dir", "--device",     "--libusb",  "--lang",  "--on-id-mismatch", "--on-pins", "--pin-check", "--update",
    "--steps",   "--programmer", "--project", "--image", "--programmers",    "--socket",  "--count"};

bool takes_value(std::string_view name) { return std::ranges::find(value_options, name) != value_options.end(); }

// Sets a value-less option; false when `name` is not one.
bool apply_flag(options& o, std::string_view name)
{
    // -h and -V are the only short forms.
    if (name == "--sim")
        o.sim = true;
    else if (name == "--read-twice")
        o.read_twice = true;
    else if (name == "--unprotect")
        o.unprotect = true;
    else if (name == "--json")
        o.json = true;
    else if (name == "--mass")
        o.mass = true;
    else if (name == "--help" || name == "-h")
        o.help = true;
    else if (name == "--version" || name == "-V")
        o.version = true;
    else
        return false;
    return true;
}

template <typename T, std::size_t N>
std::optional<std::string> set_choice(T& target, std::string_view name, std::string_view value,
                                      const std::array<std::pair<std::string_view, T>, N>& table)
{
    // On a bad word the message lists the table's words in order, e.g. "invalid value 'fr' for
    // --lang (one of en, zh)".
    const auto c = choice(value, table);
    if (!c) {
        std::string allowed;
        for (const auto& entry : table)
            allowed += (allowed.empty() ? "" : ", ") + std::string(entry.first);
        return "invalid value '" + std::string(value) + "' for " + std::string(name) + " (one of " + allowed + ")";
    }
    target = *c;
    return std::nullopt;
}

// The same for an option whose absence means "as stored".
template <typename T, std::size_t N>
std::optional<std::string> set_choice(std::optional<T>& target, std::string_view name, std::string_view value,
                                      const std::array<std::pair<std::string_view, T>, N>& table)
{
    // Parses into a local first, so the optional is set only when the word is valid.
    T chosen{};
    auto error = set_choice(chosen, name, value, table);
    if (!error)
        target = chosen;
    return error;
}

// "erase,program,..." as the chosen Auto items.
std::variant<app::item_choice, std::string> parse_steps(std::string_view value)
{
    app::item_choice chosen{};
    // With no comma left, comma - start wraps and substr clamps it, so the last name runs to the
    // end. An empty name, from an empty value or a doubled comma, matches no step and fails. A
    // repeated name just sets its slot again.
    for (std::size_t start = 0;;) {
        const auto comma = value.find(',', start);
        const std::string_view name = value.substr(start, comma - start);
        const auto found = std::ranges::find(step_names, name);
        if (found == step_names.end()) {
            std::string allowed;
            for (const auto n : step_names)
                allowed += (allowed.empty() ? "" : ",") + std::string(n);
            return "invalid step '" + std::string(name) + "' for --steps (a list of " + allowed + ")";
        }
        chosen[static_cast<std::size_t>(found - step_names.begin())] = true;
        if (comma == std::string_view::npos)
            return chosen;
        start = comma + 1;
    }
}

std::optional<std::string> parse_programmers(options& o, std::string_view value)
{
    // A later --programmers replaces an earlier list rather than adding to it.
    o.programmers.clear();
    for (std::size_t start = 0;;) {
        const auto comma = value.find(',', start);
        const std::string_view id = value.substr(start, comma - start);
        // A leading, trailing or doubled comma gives an empty ID and rejects the whole value, e.g.
        // "1-1.1," fails.
        if (id.empty())
            return "invalid value '" + std::string(value) + "' for --programmers (a list of IDs: 1-1.1,1-1.2)";
        o.programmers.emplace_back(id);
        if (comma == std::string_view::npos)
            return std::nullopt;
        start = comma + 1;
    }
}

// "I/N": socket I (from 0) of N.
std::optional<std::string> parse_socket(options& o, std::string_view value)
{
    unsigned index = 0;
    unsigned count = 0;
    char slash = 0;
    char rest = 0;
    const std::string text(value);
    // Exactly three fields must convert: trailing text as in "1/3x" fills the fourth and makes the
    // count 4. An empty value fails on that count before front() is read. The isdigit test rejects
    // a leading space or sign that %u would skip or take. "2/3" gives socket 2 of 3, while "3/3"
    // fails since the index must be below the count.
    if (std::sscanf(text.c_str(), "%u%c%u%c", &index, &slash, &count, &rest) != 3 || slash != '/' || count == 0 ||
        index >= count || !std::isdigit(static_cast<unsigned char>(text.front())))
        return "invalid value '" + text + "' for --socket (I/N, socket I from 0 of N)";
    o.socket = options::socket_share{index, count};
    return std::nullopt;
}

// A number of good chips, 1 or more.
std::optional<std::string> parse_count(options& o, std::string_view value)
{
    std::uint32_t n = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), n);
    // from_chars must consume the whole value, so "5x", "" and "-1" fail, as do 0 and numbers past
    // the uint32 range.
    if (error != std::errc{} || end != value.data() + value.size() || n == 0)
        return "invalid value '" + std::string(value) + "' for --count (a number of good chips, 1 or more)";
    o.count = n;
    return std::nullopt;
}

// Sets one of the value_options; the error, if any.
std::optional<std::string> apply_value(options& o, std::string_view name, std::string_view value)
{
    // These six keep the text as given; only an empty value is refused here.
    if (name == "--app-dir" || name == "--device" || name == "--libusb" || name == "--programmer" ||
        name == "--project" || name == "--image") {
        if (value.empty())
            return "option " + std::string(name) + " needs a non-empty value";
        if (name == "--app-dir")
            o.app_dir = std::string(value);
        else if (name == "--device")
            o.device = std::string(value);
        else if (name == "--programmer")
            o.programmer = std::string(value);
        else if (name == "--project")
            o.project = std::string(value);
        else if (name == "--image")
            o.image = std::string(value);
        else
            o.libusb = std::string(value);
        return std::nullopt;
    }
    if (name == "--lang")
        return set_choice(o.language, name, value, languages);
    if (name == "--programmers")
        return parse_programmers(o, value);
    if (name == "--socket")
        return parse_socket(o, value);
    if (name == "--count")
        return parse_count(o, value);
    if (name == "--steps") {
        auto steps = parse_steps(value);
        if (auto* why = std::get_if<std::string>(&steps))
            return *why;
        o.steps = std::get<app::item_choice>(steps);
        return std::nullopt;
    }
    if (name == "--on-id-mismatch")
        return set_choice(o.on_id_mismatch, name, value, id_answers);
    if (name == "--on-pins")
        return set_choice(o.on_pins, name, value, pins_answers);
    if (name == "--pin-check")
        return set_choice(o.pin_check, name, value, on_off);
    // Only --update is left of value_options by this point, and parse_options passes only names
    // that takes_value accepts.
    return set_choice(o.update, name, value, yes_no);
}

std::optional<std::string> check_command(const options& o)
{
    const command_syntax* syntax = find_command(o.command);
    if (syntax == nullptr)
        return "unknown command '" + o.command + "'";
    const auto count = o.arguments.size();
    // least and most bound the words after the command, and the usage line comes from the table
    // entry's name and argument text.
    if (count < syntax->least || count > syntax->most) {
        std::string usage = std::string(program_name) + " [OPTION]... " + std::string(syntax->name);
        if (!syntax->arguments.empty())
            usage += " " + std::string(syntax->arguments);
        return std::string(count < syntax->least ? "missing" : "too many") + " arguments for '" + o.command +
               "'; usage: " + usage;
    }
    if (o.project && o.device)
        return std::string("--project chooses the chip: it does not go with --device");
    if (o.image && o.command != "save-project")
        return "option --image is for save-project; '" + o.command + "' takes its image as FILE";
    if (o.count && !o.mass)
        return std::string("--count is for --mass: the good chips a mass run makes");
    // For gang the inner command word decides, so --mass goes with gang only when gang runs auto.
    if (o.mass && o.command != "auto" && (o.command != "gang" || o.arguments.front() != "auto"))
        return "--mass repeats 'auto', not '" + (o.command == "gang" ? o.arguments.front() : o.command) + "'";
    if (o.command == "gang") {
        // gang is checked by re-checking a copy whose first argument is the command and whose rest
        // are its arguments. The inner command's table entry and rules then apply. Refusing gang
        // inside gang keeps this recursion to one level.
        options inner = o;
        inner.command = o.arguments.front();
        inner.arguments.erase(inner.arguments.begin());
        if (inner.command == "gang" || inner.command == "devices" || inner.command == "programmers")
            return "gang runs a chip command, not '" + inner.command + "'";
        return check_command(inner);
    }
    if (o.command == "write-config") {
        // Each register value must be one or two hex digits, e.g. "a" or "3F"; "" and "100" fail.
        for (const auto& v : o.arguments)
            if (v.empty() || v.size() > 2 ||
                !std::ranges::all_of(v, [](unsigned char ch) { return std::isxdigit(ch) != 0; }))
                return "invalid register value '" + v + "' (one or two hex digits)";
    }
    return std::nullopt;
}

}  // namespace

template <typename T, std::size_t N>
std::string_view name_of(T value, const std::array<std::pair<std::string_view, T>, N>& table)
{
    return std::ranges::find(table, value, &std::pair<std::string_view, T>::second)->first;
}

std::string_view answer_name(id_answer answer) { return name_of(answer, id_answers); }
std::string_view answer_name(pins_answer answer) { return name_of(answer, pins_answers); }

bool image_to_standard_output(const options& opts)
{
    // Only "read -" with no other argument sends the image to standard output.
    return opts.command == "read" && opts.arguments.size() == 1 && opts.arguments[0] == "-";
}

std::string_view step_name(app::auto_item item) { return step_names[static_cast<std::size_t>(item)]; }

// Walks the raw words by the same rules as parse_options. The first positional word, gang, is
// dropped, and so is --programmers with its value in either form. Every other value option keeps
// its next word. E.g. "--sim gang --programmers 1-1.1,1-1.2 auto f.bin" gives "--sim auto f.bin".
std::vector<std::string> worker_arguments(std::span<const std::string_view> args)
{
    std::vector<std::string> kept;
    bool options_ended = false;
    bool command_seen = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view a = args[i];
        // "--" itself is not positional here, so it is kept and the inner run stops reading
        // options at the same place.
        const bool positional = options_ended || !a.starts_with("-") || a == "-";
        options_ended = options_ended || a == "--";
        if (positional && !command_seen) {
            command_seen = true;  // "gang"
            continue;
        }
        const std::string_view name = a.substr(0, a.find('='));
        if (!positional && name == "--programmers") {
            // In the two-word form the following ID list is skipped too.
            i += a.find('=') == std::string_view::npos ? 1 : 0;
            continue;
        }
        kept.emplace_back(a);
        // For a --name=value word takes_value fails on the whole word, so no extra word is taken.
        if (!positional && takes_value(a) && i + 1 < args.size())
            kept.emplace_back(args[++i]);
    }
    return kept;
}

// A flag is tried first; otherwise the text before '=' must name a value option.
std::variant<options, std::string> parse_options(std::span<const std::string_view> args)
{
    options o;
    std::vector<std::string> positional;
    bool options_ended = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view a = args[i];
        if (options_ended || !a.starts_with("-") || a == "-") {
            positional.emplace_back(a);
            continue;
        }
        if (a == "--") {
            options_ended = true;
            continue;
        }
        if (apply_flag(o, a))
            continue;
        const auto equals = a.find('=');
        const std::string_view name = a.substr(0, equals);
        if (!takes_value(name)) {
            // apply_flag writes into its options, so a throwaway probe tells a flag given a value
            // (e.g. --sim=1) apart from an unknown word.
            options probe;
            return apply_flag(probe, name) ? "option '" + std::string(name) + "' takes no value"
                                           : "unrecognised option '" + std::string(name) + "'";
        }
        std::string_view value;
        if (equals != std::string_view::npos) {
            value = a.substr(equals + 1);
        } else {
            if (i + 1 >= args.size())
                return "option '" + std::string(name) + "' needs a value";
            // The next word is taken whatever it looks like, e.g. "--device --sim" sets the device
            // to "--sim".
            value = args[++i];
        }
        if (auto error = apply_value(o, name, value))
            return *error;
    }
    // Help and version return before any command checks, so they work with no command or a wrong
    // one.
    if (o.help || o.version)
        return o;
    if (positional.empty())
        return std::string("no command given");
    o.command = positional.front();
    o.arguments.assign(positional.begin() + 1, positional.end());
    if (auto error = check_command(o))
        return *error;
    // worker_args comes from the raw words rather than from o, so the inner runs see the options
    // as typed.
    if (o.command == "gang")
        o.worker_args = worker_arguments(args);
    // Checked after the command is known, since only "read -" conflicts with --json.
    if (o.json && image_to_standard_output(o))
        return std::string("--json cannot be used with 'read -': standard output carries the image");
    return o;
}

}  // namespace vnt::cli
