#include "cli/cli_options.h"

#include <array>
#include <utility>

namespace vnt::cli {

const char* const usage_text =
    "usage: vnt561-cli [options] COMMAND [ARGS]\n"
    "\n"
    "options:\n"
    "  --app-dir DIR                   data folder (device database, firmware, settings)\n"
    "  --device NAME                   select a chip by its full or type name (remembered)\n"
    "  --lang en|zh                    language of the messages (remembered)\n"
    "  --sim                           use the simulated programmer built with this program\n"
    "  --libusb FILE                   bind this libusb-0.1 library\n"
    "  --on-id-mismatch abort|skip|save  answer when the chip ID differs (default abort)\n"
    "  --on-pins retest|cancel|ignore  answer when pins have no contact (default cancel)\n"
    "  --update yes|no                 accept a programmer firmware update (default no)\n"
    "\n"
    "commands:\n"
    "  devices [TEXT]      search the device database\n"
    "  info                programmer information\n"
    "  detect              identify the SPI chip in the socket\n"
    "  read FILE           read the chip into an image file\n"
    "  erase | blank       erase / blank-check the chip\n"
    "  program FILE        program an image file\n"
    "  verify FILE         verify the chip against an image file\n"
    "  auto FILE           automatic sequence with an image file\n"
    "  read-config         read the status/configuration registers\n"
    "  write-config [VALUES]  write them (hex bytes, e.g. 1C 02 60; default: the job's values)\n"
    "  read-id | read-pins | uid\n"
    "  read-secreg [FILE]  read the security registers (and save them)\n"
    "  write-secreg [FILE] write the security registers (from FILE when given)\n"
    "  offline-download FILE   store a job in the programmer\n"
    "  offline-check FILE      check the stored image against a file\n";

namespace {

template <typename T, std::size_t N>
std::optional<T> choice(std::string_view value, const std::array<std::pair<std::string_view, T>, N>& table)
{
    for (const auto& [name, v] : table)
        if (name == value)
            return v;
    return std::nullopt;
}

constexpr std::array<std::pair<std::string_view, id_answer>, 3> id_answers{
    {{"abort", id_answer::end}, {"skip", id_answer::skip}, {"save", id_answer::save}}};
constexpr std::array<std::pair<std::string_view, pins_answer>, 3> pins_answers{
    {{"retest", pins_answer::retest}, {"cancel", pins_answer::cancel}, {"ignore", pins_answer::ignore}}};
constexpr std::array<std::pair<std::string_view, bool>, 2> yes_no{{{"yes", true}, {"no", false}}};
constexpr std::array<std::pair<std::string_view, std::uint8_t>, 2> languages{{{"en", 0}, {"zh", 1}}};

}  // namespace

std::variant<options, std::string> parse_options(std::span<const std::string_view> args)
{
    options o;
    std::size_t i = 0;
    const auto next_value = [&]() -> std::optional<std::string_view> {
        if (i + 1 >= args.size())
            return std::nullopt;
        return args[++i];
    };
    for (; i < args.size(); ++i) {
        const std::string_view a = args[i];
        if (!a.starts_with("--")) {
            o.command = a;
            o.arguments.assign(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
            return o;
        }
        if (a == "--sim") {
            o.sim = true;
            continue;
        }
        const auto v = next_value();
        if (!v)
            return "option " + std::string(a) + " needs a value";
        bool ok = true;
        if (a == "--app-dir") {
            o.app_dir = std::string(*v);
        } else if (a == "--device") {
            o.device = std::string(*v);
        } else if (a == "--libusb") {
            o.libusb = std::string(*v);
        } else if (a == "--lang") {
            o.language = choice(*v, languages);
            ok = o.language.has_value();
        } else if (a == "--on-id-mismatch") {
            const auto c = choice(*v, id_answers);
            ok = c.has_value();
            o.on_id_mismatch = c.value_or(id_answer::end);
        } else if (a == "--on-pins") {
            const auto c = choice(*v, pins_answers);
            ok = c.has_value();
            o.on_pins = c.value_or(pins_answer::cancel);
        } else if (a == "--update") {
            const auto c = choice(*v, yes_no);
            ok = c.has_value();
            o.update = c.value_or(false);
        } else {
            return "unknown option " + std::string(a);
        }
        if (!ok)
            return "bad value '" + std::string(*v) + "' for " + std::string(a);
    }
    return "no command given";
}

}  // namespace vnt::cli
