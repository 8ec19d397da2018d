// The reasons the tool gives when the programmer or the database lets it
// down: the link's cause after a failed operation, a programmer another
// program holds, a device record that cannot describe a chip.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "cli_fixture.h"
#include "core/db_records.h"
#include "core/le_record.h"
#include "link/tests/other_holder.h"

namespace vnt::cli::test {
namespace {

using LinkCauses = sim_test;

// Runs a failing read once per language and checks that the output ends with the link's cause in
// that language, then runs a passing command to show that the cause line belongs only to a
// failure.
TEST_F(LinkCauses, FailedOperationEndsWithTheLinksCause)
{
    // Each pair is a --lang value and the cause line expected in that language; the loop runs the
    // same failing read once per pair.
    const std::tuple<const char*, const char*> cases[] = {
        {"en", "Cause: the programmer did not answer\n"},
        {"zh", "原因：编程器无应答\n"},
    };
    for (const auto& [language, line] : cases) {
        // Set again at the top of every pass, so both languages meet the same fault during their
        // read.
        sim().set("faults", "lost-reply on=read nth=3");
        const auto r = sim_cli({"--lang", language, "read", file("back.bin").string()});
        EXPECT_EQ(r.status, 1) << r.out;
        EXPECT_TRUE(contains(r.out, line)) << r.out;
    }
    // With the fault cleared, a succeeding command must print no "Cause:" line at all.
    sim().set("faults", "");
    const auto r = sim_cli({"--lang", "en", "blank"});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_FALSE(contains(r.out, "Cause:")) << r.out;
}

TEST_F(LinkCauses, AnUnplugMidProgramIsNamedUnderTheFailureLine)
{
    // 0x20000 bytes, which is 128 KiB of data generated from seed 5.
    write_file(file("image.bin"), random_bytes(0x20000, 5));
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"en", "Program Fail!\nProgrammer Unplugged!\n", "Cause: the programmer was unplugged\n"},
        {"zh", "编程失败！\n编程器已拔出！\n", "原因：编程器已断开\n"},
    };
    for (const auto& [language, lines, cause] : cases) {
        sim().set("faults", "unplug on=write nth=2");
        const auto r = sim_cli({"--lang", language, "program", file("image.bin").string()});
        // Clearing the fault and plugging the programmer back in right after each run lets the
        // next language pass start with it attached.
        sim().set("faults", "");
        sim().set("plugged", "1");
        EXPECT_EQ(r.status, 1) << r.out;
        // The failure line and the unplug line are matched as one string, so they must appear
        // together and in that order.
        EXPECT_TRUE(contains(r.out, lines)) << r.out;
        EXPECT_TRUE(contains(r.out, cause)) << r.out;
    }
}

TEST_F(LinkCauses, VerifyDifferenceHasNoLinkCause)
{
    // An 8 MiB all-zero image; the test expects it to differ from the simulated chip. A content
    // difference is no link fault, so no cause line may follow it.
    write_file(file("image.bin"), std::vector<std::uint8_t>(8u << 20, 0x00));
    const auto r = sim_cli({"verify", file("image.bin").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(contains(r.out, "Verify Fail!\n")) << r.out;
    EXPECT_FALSE(contains(r.out, "Cause:")) << r.out;
}

TEST_F(LinkCauses, ProgrammerHeldByAnotherProgramIsReportedBusy)
{
    sim().set("state", file("sim-state").string());
    {
        // The other holder lives only inside this block, so the "blank" run after the block finds
        // the programmer free.
        const vnt::test::other_holder other;
        ASSERT_TRUE(other.holding());
        for (const auto& [language, line] : {std::pair{"en", "Cause: busy programmer, claimed by another program\n"},
                                             std::pair{"zh", "原因：编程器忙，已被其他程序占用\n"}}) {
            const auto r = sim_cli({"--lang", language, "read-id"});
            EXPECT_EQ(r.status, 1) << r.out;
            EXPECT_TRUE(contains(r.out, line)) << r.out;
        }
    }
    const auto r = sim_cli({"--lang", "en", "blank"});
    EXPECT_EQ(r.status, 0) << "free again once the other program ended\n" << r.out << r.err;
}

// The database's record of `name`, changed in place.
template <typename Change>
void change_record(const std::filesystem::path& database, std::string_view name, Change change)
{
    // The whole database is read into memory, patched record by record, and written back in one
    // piece at the end.
    auto bytes = read_file(database);
    fhead_def head;
    // The header at the start of the file gives the device count and the offset of the device
    // table.
    head.assign(std::span(bytes).first(fhead_def::record_size));
    for (std::uint32_t i = 0; i < head.device_count(); ++i) {
        // Record i starts at device_table + i * record_size; i is widened to size_t before the
        // multiply.
        const std::size_t at = head.device_table() + std::size_t{i} * device_def::record_size;
        device_def record;
        record.assign(std::span(bytes).subspan(at, device_def::record_size));
        const auto text = record.name();
        // The name field is cut at its first zero byte, or used whole if it has none, and compared
        // by prefix, so every record whose name starts with `name` is changed, not only the first.
        if (std::string(text.begin(), std::ranges::find(text, std::uint8_t{0})).starts_with(name)) {
            change(record);
            std::ranges::copy(record.bytes(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
        }
    }
    write_file(database, bytes);
}

TEST_F(LinkCauses, RecordThatCannotBeAChipIsRefusedByName)
{
    const auto database = app_dir() / "device" / "vanto32.dev";
    // 0xFFFFFF00 is 4294967040, the number the refusal below must quote.
    change_record(database, "W25Q128JV [", [](device_def& d) { d.set_secreg_size(0xFFFFFF00); });
    const auto before = read_file(database);

    auto r = cli({"--device", "W25Q128JV", "devices", "W25Q128"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(contains(r.err, "security-register size 4294967040")) << r.err;
    // Byte-for-byte equality shows the refused --device choice was not written into the database.
    EXPECT_EQ(read_file(database), before) << "the refused selection was stored";

    r = cli({"devices", "W25Q128"});  // the database itself still loads
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(contains(r.out, "W25Q128JV")) << r.out;
}

}  // namespace
}  // namespace vnt::cli::test
