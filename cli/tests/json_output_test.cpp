// --json: the escaping of any text, and runs whose every output line is a
// JSON object that ends with the result.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "cli/json_text.h"
#include "cli_fixture.h"
#include "link/tests/other_holder.h"

namespace vnt::cli::test {
namespace {

using nlohmann::json;

TEST(JsonText, EscapesControlsQuotesAndBrokenUtf8AndKeepsTheRest)
{
    const struct {
        std::string text;
        std::string quoted;
    } cases[] = {
        {"plain text", R"("plain text")"},
        {"say \"hi\" \\ there", R"("say \"hi\" \\ there")"},
        {"a\nb\rc\td\be\ff", R"("a\nb\rc\td\be\ff")"},
        {std::string("\x00\x01\x1f\x7f", 4), R"("\u0000\u0001\u001f\u007f")"},
        {"芯片 é 😀", "\"芯片 é 😀\""},
        {"\xc2\x85 C1", R"("\u0085 C1")"},
        {"\xe2\x80\xa8\xe2\x80\xa9", R"("\u2028\u2029")"},
        {"bad \xff byte", R"("bad \ufffd byte")"},
        {"cut \xe8\x8a", R"("cut \ufffd\ufffd")"},
        {"overlong \xc0\xaf", R"("overlong \ufffd\ufffd")"},
        {"surrogate \xed\xa0\x80", R"("surrogate \ufffd\ufffd\ufffd")"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(json_quoted(c.text), c.quoted) << c.text;
}

TEST(JsonText, AnyBytesGiveJsonThatReadsBackAsTheValidText)
{
    // The fixed seed 27 makes the 2000 random strings the same on every run.
    std::mt19937 gen(27);
    for (int round = 0; round < 2000; ++round) {
        // Lengths run from 0 to 23 bytes.
        std::string bytes(gen() % 24, '\0');
        for (auto& b : bytes)
            b = static_cast<char>(gen() % 3 == 0 ? gen() % 0x20 : gen());
        const std::string quoted = json_quoted(bytes);
        ASSERT_TRUE(json::accept(quoted)) << quoted;
        const auto back = json::parse(quoted).get<std::string>();
        // dump throws type_error on invalid UTF-8, which serves here as the validity check.
        bool valid_utf8 = true;
        try {
            (void)json(bytes).dump();
        } catch (const json::type_error&) {
            valid_utf8 = false;
        }
        // Only valid text must come back exactly; broken input only has to give JSON that parses.
        if (valid_utf8) {
            EXPECT_EQ(back, bytes);
        }
    }
    json_object object;
    // add returns the object, so the calls chain.
    object.add("s", "x\"y").add("n", std::int64_t{-3}).add("f", 1.5).add("b", false).add_null("z");
    object.add("o", json_event("e"));
    // Comparing parsed values makes the check independent of key order and spacing.
    EXPECT_EQ(json::parse(object.text()),
              json::parse(R"({"s":"x\"y","n":-3,"f":1.5,"b":false,"z":null,"o":{"event":"e","version":1}})"));
}

// Every line of the output as JSON; a line that does not parse fails the test.
std::vector<json> json_lines(const std::string& out)
{
    std::vector<json> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        // A line that fails is reported but skipped, so the rest of the output is still checked.
        EXPECT_TRUE(json::accept(line)) << line;
        if (!json::accept(line))
            continue;
        lines.push_back(json::parse(line));
        // Every line must carry version 1 and a string event.
        EXPECT_EQ(lines.back()["version"], 1) << line;
        EXPECT_TRUE(lines.back()["event"].is_string()) << line;
    }
    return lines;
}

class JsonOutput : public sim_test {};

TEST_F(JsonOutput, AnAutoRunEndsWithItsResultAndTheHumanTextGoesToStandardError)
{
    // 512 repeats of 0..255 give a fixed 131072-byte image, so its digest below is fixed too.
    std::vector<std::uint8_t> image;
    for (int i = 0; i < 512; ++i)
        for (int b = 0; b < 256; ++b)
            image.push_back(static_cast<std::uint8_t>(b));
    write_file(file("image.bin"), image);
    const auto r = sim_cli({"--json", "--device", "W25Q64JV", "auto", file("image.bin").string()});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    // The human messages still appear, on standard error, while standard output holds only JSON
    // lines.
    EXPECT_TRUE(contains(r.err, "Verify OK!\n")) << r.err;

    const auto lines = json_lines(r.out);
    ASSERT_GE(lines.size(), 3u);
    int messages = 0;
    int last_percent = -1;
    for (const auto& line : lines) {
        if (line["event"] == "message") {
            ++messages;
            EXPECT_TRUE(line["text"].is_string());
            EXPECT_TRUE(line["kind"] == "info" || line["kind"] == "ok" || line["kind"] == "error" ||
                        line["kind"] == "warning")
                << line;
        } else if (line["event"] == "progress") {
            EXPECT_GE(line["percent"].get<int>(), 0);
            EXPECT_LE(line["percent"].get<int>(), 100);
            EXPECT_TRUE(line["step"].is_string());
            // Only the latest progress value is kept, and the run must end at 100.
            last_percent = line["percent"];
        }
    }
    EXPECT_GT(messages, 3);
    EXPECT_EQ(last_percent, 100);
    // The result must be the final line of the output.
    const json result = lines.back();
    EXPECT_EQ(result["event"], "result");
    EXPECT_EQ(result["command"], "auto");
    EXPECT_EQ(result["ok"], true);
    EXPECT_EQ(result["status"], 0);
    EXPECT_EQ(result["reason"], "");
    EXPECT_EQ(result["chip"], "W25Q64JV [SOP8]");
    EXPECT_EQ(result["programmer"], "1-1.1");
    EXPECT_EQ(result["image"]["path"], file("image.bin").string());
    EXPECT_EQ(result["image"]["sha256"], "59f410ae5e17962412e2aed4f815918f634932f2abf084f00bb638c4db017850");
    EXPECT_GE(result["elapsed_s"].get<double>(), 0.0);
}

TEST_F(JsonOutput, FailuresEndWithTheirReason)
{
    write_file(file("image.bin"), random_bytes(0x8000, 3));
    // Status 2 marks the case of missing arguments, apart from the failed runs, which give 1.
    const struct {
        const char* faults;
        std::vector<std::string> args;
        int status;
        const char* reason;
    } cases[] = {
        {"", {"verify", file("image.bin").string()}, 1, "Verify Fail!"},
        {"", {"verify", file("none.bin").string()}, 1, "cannot load the image file "},
        {"", {"verify"}, 2, "missing arguments for 'verify'"},
        {"open-pin pin=3", {"--on-pins", "retest", "auto", file("image.bin").string()}, 1, "Read pins = Fail"},
    };
    for (const auto& c : cases) {
        sim().set("faults", c.faults);
        std::vector<std::string> args{"--app-dir", app_dir().string(), "--sim", "--json"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto r = run_tool(args);
        EXPECT_EQ(r.status, c.status) << r.out;
        const auto lines = json_lines(r.out);
        ASSERT_FALSE(lines.empty());
        const json& result = lines.back();
        EXPECT_EQ(result["event"], "result");
        EXPECT_EQ(result["ok"], false);
        EXPECT_EQ(result["status"], c.status);
        EXPECT_TRUE(result["reason"].get<std::string>().starts_with(c.reason)) << result;
        // The pin questions with the answers --on-pins gave: three retests, then cancel.
        std::vector<std::string> answers;
        for (const auto& line : lines)
            if (line["event"] == "question") {
                EXPECT_TRUE(contains(line["text"].get<std::string>(), "pins without contact: 3")) << line;
                answers.push_back(line["answer"]);
            }
        // Only the open-pin case has faults set; with pin 3 open, --on-pins retest gives three
        // retests and then cancel, whose failure gives the reason "Read pins = Fail".
        if (*c.faults != 0) {
            EXPECT_EQ(answers, (std::vector<std::string>{"retest", "retest", "retest", "cancel"}));
        }
    }
}

TEST_F(JsonOutput, ProgrammersAreObjectsWithTheirFirmwareOrBusy)
{
    // Two simulated programmers and a state file let another holder claim the second one.
    sim().set("programmers", "2");
    sim().set("version", "H1.23");
    sim().set("state", file("sim-state").string());
    {
        // The claim on 1-1.2 lasts for this block; holding() confirms it before the listing runs.
        const vnt::test::other_holder other("1-1.2");
        ASSERT_TRUE(other.holding());
        const auto r = sim_cli({"programmers", "--json"});
        EXPECT_EQ(r.status, 0) << r.err;
        const auto lines = json_lines(r.out);
        ASSERT_EQ(lines.size(), 3u) << r.out;
        // The firmware field carries the version set above without its leading letter.
        EXPECT_EQ(lines[0], json::parse(R"({"event":"programmer","version":1,"id":"1-1.1","firmware":"1.23"})"));
        EXPECT_EQ(lines[1], json::parse(R"({"event":"programmer","version":1,"id":"1-1.2","busy":true})"));
        EXPECT_EQ(lines[2]["event"], "result");
        EXPECT_EQ(lines[2]["ok"], true);
        EXPECT_TRUE(contains(r.err, "1-1.2 busy\n")) << r.err;
    }
    // The settings are put back so that later tests see one programmer and no state file.
    sim().set("state", "");
    sim().set("programmers", "1");
}

}  // namespace
}  // namespace vnt::cli::test
