/*
 * Tests parse_options, which turns an argument list into either an options value or an error
 * message, and runs the built tool through run_tool to check exit statuses, standard error and the
 * help text. The helper parse only wraps parse_options, while parsed turns an error into a test
 * failure and still returns an options value, so later checks fail instead of throwing. The
 * command table drives two loops: one checks each command's least and most argument counts, the
 * other checks that help names every command.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cli/cli_options.h"
#include "cli/command_table.h"
#include "cli_fixture.h"

namespace vnt::cli::test {
namespace {

std::variant<options, std::string> parse(const std::vector<std::string_view>& args) { return parse_options(args); }

options parsed(const std::vector<std::string_view>& args)
{
    // An error is recorded as a non-fatal failure; default options are returned so std::get never
    // throws on the error alternative.
    auto result = parse(args);
    if (const auto* error = std::get_if<std::string>(&result))
        ADD_FAILURE() << *error;
    return std::get_if<options>(&result) ? std::get<options>(result) : options{};
}

TEST(CliOptions, EveryOptionInBothForms)
{
    // Options appear both as "--name value" and as "--name=value", each option once, with the
    // command and its file last.
    const auto o = parsed({"--app-dir", "/data", "--device=w25q64jv", "--lang", "zh", "--sim", "--libusb=/x.so",
                           "--programmer", "1-2.3", "--on-id-mismatch", "save", "--on-pins=ignore", "--pin-check",
                           "off", "--update", "yes", "program", "a.bin"});
    const auto project = parsed({"--project=job.V5P", "--image", "a.bin", "save-project", "b.V5P"});
    EXPECT_EQ(project.project, "job.V5P");
    EXPECT_EQ(project.image, "a.bin");
    EXPECT_EQ(o.app_dir, "/data");
    EXPECT_EQ(o.device, "w25q64jv");
    // "zh" is expected as language 1.
    EXPECT_EQ(o.language, 1);
    EXPECT_TRUE(o.sim);
    EXPECT_EQ(o.libusb, "/x.so");
    EXPECT_EQ(o.programmer, "1-2.3");
    EXPECT_EQ(o.on_id_mismatch, id_answer::save);
    EXPECT_EQ(o.on_pins, pins_answer::ignore);
    // "off" yields a stored false, distinct from the unset value the defaults test checks.
    EXPECT_EQ(o.pin_check, false);
    EXPECT_TRUE(o.update);
    EXPECT_EQ(o.command, "program");
    EXPECT_EQ(o.arguments, std::vector<std::string>{"a.bin"});
}

TEST(CliOptions, DefaultsAreTheCautiousAnswers)
{
    const auto o = parsed({"erase"});
    EXPECT_EQ(o.on_id_mismatch, id_answer::end);
    EXPECT_EQ(o.on_pins, pins_answer::cancel);
    EXPECT_FALSE(o.pin_check.has_value()) << "the stored option decides";
    EXPECT_FALSE(o.update);
    EXPECT_FALSE(o.language.has_value());
    EXPECT_FALSE(o.device.has_value());
}

TEST(CliOptions, StepsListTheAutoItemsInAnyOrder)
{
    EXPECT_FALSE(parsed({"auto", "a.bin"}).steps.has_value());
    // The six fields follow erase, blank, program, verify, config, secreg:
    // "secreg,erase,verify,erase" sets fields 0, 3 and 5, and naming erase twice just sets it
    // again.
    EXPECT_EQ(parsed({"--steps", "secreg,erase,verify,erase", "auto", "a.bin"}).steps,
              (app::item_choice{true, false, false, true, false, true}));
    EXPECT_EQ(parsed({"--steps=erase,blank,program,verify,config,secreg", "auto", "a.bin"}).steps,
              (app::item_choice{true, true, true, true, true, true}));
}

TEST(CliOptions, OptionsMayFollowTheCommandAndDoubleDashEndsThem)
{
    // "--sim" after the command is still an option, and everything after "--" is an argument even
    // when it starts with dashes.
    const auto o = parsed({"read", "--sim", "--", "--out.bin"});
    EXPECT_TRUE(o.sim);
    EXPECT_EQ(o.command, "read");
    EXPECT_EQ(o.arguments, std::vector<std::string>{"--out.bin"});
}

TEST(CliOptions, EveryCommandAcceptsItsArgumentCounts)
{
    for (const auto& c : command_table()) {
        if (c.name == "gang")
            continue;  // its arguments are a command line (GangOptions)
        std::vector<std::string_view> args{c.name};
        // "1F" is used because it also passes as a one- or two-hex-digit register value, so
        // write-config is not refused for its content.
        for (unsigned n = 0; n < c.least; ++n)
            args.push_back("1F");
        EXPECT_TRUE(std::holds_alternative<options>(parse(args))) << c.name << " with " << c.least;
        // The vector holds the command name plus its arguments, so a size of most + 2 means one
        // argument too many; a command whose most is 1 ends up with two "1F".
        while (args.size() < c.most + 2u)
            args.push_back("1F");
        EXPECT_TRUE(std::holds_alternative<std::string>(parse(args))) << c.name << " with one too many";
    }
}

TEST(CliOptions, BadCommandLinesSayWhatIsWrong)
{
    // Each case must fail, and its error must contain the message as a substring, so some cases
    // give only the part that matters.
    const struct {
        std::vector<std::string_view> args;
        std::string_view message;
    } cases[] = {
        {{}, "no command given"},
        {{"--sim"}, "no command given"},
        {{"flash"}, "unknown command 'flash'"},
        {{"--verbose", "erase"}, "unrecognised option '--verbose'"},
        {{"-x", "erase"}, "unrecognised option '-x'"},
        {{"erase", "--device"}, "option '--device' needs a value"},
        {{"--device=", "erase"}, "needs a non-empty value"},
        {{"--programmer=", "erase"}, "needs a non-empty value"},
        {{"--sim=1", "erase"}, "option '--sim' takes no value"},
        {{"--lang", "de", "erase"}, "invalid value 'de' for --lang (one of en, zh)"},
        {{"--on-id-mismatch", "ignore", "erase"}, "(one of abort, skip, save)"},
        {{"--on-pins=skip", "erase"}, "(one of retest, cancel, ignore)"},
        {{"--update", "maybe", "erase"}, "(one of yes, no)"},
        {{"--pin-check", "yes", "erase"}, "invalid value 'yes' for --pin-check (one of on, off)"},
        {{"--steps", "erase,flash", "erase"}, "invalid step 'flash' for --steps (a list of erase,blank,program,"},
        {{"--steps=", "erase"}, "invalid step '' for --steps"},
        {{"--steps", "program,", "erase"}, "invalid step '' for --steps"},
        {{"program"}, "missing arguments for 'program'; usage: vnt561-cli [OPTION]... program FILE"},
        {{"erase", "now"}, "too many arguments for 'erase'"},
        {{"write-config", "1", "2", "3", "4"}, "too many arguments for 'write-config'"},
        {{"write-config", "1C", "100"}, "invalid register value '100' (one or two hex digits)"},
        {{"write-config", "g1"}, "invalid register value 'g1'"},
        {{"--project=", "auto"}, "needs a non-empty value"},
        {{"--project", "a.V5P", "--device", "W25Q64JV", "auto"}, "--project chooses the chip"},
        {{"--image", "a.bin", "program", "b.bin"}, "option --image is for save-project; 'program' takes"},
    };
    for (const auto& c : cases) {
        const auto result = parse(c.args);
        const auto* error = std::get_if<std::string>(&result);
        ASSERT_NE(error, nullptr) << c.message;
        EXPECT_TRUE(contains(*error, c.message)) << *error;
    }
}

TEST(CliCommandLine, ErrorsGoToStandardErrorWithExitStatus2)
{
    // A bad option value, missing arguments and an unknown command all give status 2, nothing on
    // standard output, and the same prefix and hint on standard error.
    for (const auto& args : std::vector<std::vector<std::string>>{{"--lang", "fr", "info"}, {"read"}, {"frobnicate"}}) {
        const auto r = run_tool(args);
        EXPECT_EQ(r.status, 2) << args.back();
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(r.err.starts_with("vnt561-cli: ")) << r.err;
        EXPECT_TRUE(contains(r.err, "Try 'vnt561-cli --help'")) << r.err;
    }
}

TEST(CliCommandLine, HelpDescribesTheToolOnStandardOutput)
{
    const auto r = run_tool({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(r.out.starts_with("Usage: vnt561-cli [OPTION]... COMMAND [ARGUMENT]...\n"));
    // Each command must start a help line indented by two spaces.
    for (const auto& c : command_table())
        EXPECT_TRUE(contains(r.out, "\n  " + std::string(c.name))) << c.name;
    for (const std::string_view part : {"--on-id-mismatch abort|skip|save", "Exit status:", "VNT561_LIBUSB",
                                        "VNT561_APP_DIR", "VNT561_SIM_CHIP", "VNT561_SIM_FAULTS", "VNT561_SIM_STATE"})
        EXPECT_TRUE(contains(r.out, part)) << part;
    // Checks that no help line is longer than 80 characters; text after the last newline gives
    // npos as end, so the help must also end with a newline to pass.
    std::size_t start = 0;
    while (start < r.out.size()) {
        const auto end = r.out.find('\n', start);
        EXPECT_LE(end - start, 80u) << r.out.substr(start, end - start);
        start = end + 1;
    }
    // -V prints only the name and version.
    EXPECT_EQ(run_tool({"-V"}).out, "vnt561-cli 2.30\n");
}

}  // namespace
}  // namespace vnt::cli::test
