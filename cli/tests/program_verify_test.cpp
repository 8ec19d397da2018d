// verify compares every byte the file covers and program passes only when
// that verify does; neither changes the programming length the job carries.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "cli_fixture.h"
#include "core/le_record.h"

namespace vnt::cli::test {
namespace {

constexpr std::size_t chip_bytes = 8u << 20;  // W25Q64JV
constexpr std::size_t secreg_bytes = 768;
constexpr std::size_t data_bytes = 64 * 1024;  // the image's data, then blank to the chip's end
constexpr std::size_t other_at = 6u << 20;     // where the chip holds data the image does not

class ProgramVerify : public sim_test {
protected:
    void SetUp() override
    {
        sim_test::SetUp();
        image_ = std::vector<std::uint8_t>(chip_bytes, 0xFF);
        const auto data = random_bytes(data_bytes, 22);
        std::ranges::copy(data, image_.begin());
        write_file(file("image.bin"), image_);
        auto other = image_;
        std::fill_n(other.begin() + other_at, 4096, std::uint8_t{0x00});
        write_file(file("other.bin"), other);
    }

    // The job block of the run, as the trace shows it went to the programmer.
    cli_result traced_cli(std::initializer_list<std::string> args)
    {
        sim().set("trace", file("trace.txt").string());
        auto r = sim_cli(args);
        sim().set("trace", "");
        return r;
    }
    std::uint32_t traced_prog_len() const
    {
        const auto job = last_job_block(file("trace.txt"));
        return job.size() == 2048 ? load_le32(&job[60]) : 0;
    }

    std::vector<std::uint8_t> image_;
};

TEST_F(ProgramVerify, VerifyOfABlankTailedFileFindsTheChipsOtherData)
{
    ASSERT_EQ(sim_cli({"--device", "W25Q64JV", "program", file("other.bin").string()}).status, 0);

    auto r = traced_cli({"verify", file("image.bin").string()});
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_TRUE(contains(r.out, "Verify Fail!\nA:0060 0000 B:FF S:00\n")) << r.out;
    EXPECT_TRUE(contains(r.out, "result: " + std::to_string(other_at + 1) + "\n")) << r.out;
    // Programming still stops after the 64 KiB block that holds the data.
    EXPECT_EQ(traced_prog_len(), data_bytes);

    ASSERT_EQ(sim_cli({"erase"}).status, 0);
    r = traced_cli({"program", file("image.bin").string()});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_TRUE(contains(r.out, "Program OK!\n")) << r.out;
    EXPECT_TRUE(contains(r.out, "Verify OK!\n")) << r.out;
    EXPECT_EQ(traced_prog_len(), data_bytes);
}

TEST_F(ProgramVerify, ProgramOntoAChipHoldingOtherDataFails)
{
    ASSERT_EQ(sim_cli({"--device", "W25Q64JV", "program", file("other.bin").string()}).status, 0);

    const auto r = sim_cli({"program", file("image.bin").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(contains(r.out, "Program OK!\n")) << r.out;
    EXPECT_TRUE(contains(r.out, "Verify Fail!\nA:0060 0000 B:FF S:00\n")) << r.out;
    EXPECT_TRUE(contains(r.err,
                         "programmed, but the verify after it failed (a chip not erased first keeps its old "
                         "data): " +
                             file("image.bin").string()))
        << r.err;

    // A failed programming ends the command before its verify.
    sim().set("faults", "refuse on=write count=all");
    const auto refused = sim_cli({"program", file("image.bin").string()});
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(contains(refused.out, "Program Fail!\n")) << refused.out;
    EXPECT_FALSE(contains(refused.out, "Verify Start..")) << refused.out;
}

TEST_F(ProgramVerify, SecurityRegistersAreComparedWhenTheFileCoversThem)
{
    auto with_registers = image_;
    const auto registers = random_bytes(secreg_bytes, 23);
    with_registers.insert(with_registers.end(), registers.begin(), registers.end());
    write_file(file("full.bin"), with_registers);
    ASSERT_EQ(sim_cli({"--device", "W25Q64JV", "program", file("full.bin").string()}).status, 0);
    EXPECT_EQ(sim_cli({"verify", file("full.bin").string()}).status, 0);

    with_registers.back() ^= 0x01;
    write_file(file("changed.bin"), with_registers);
    const auto r = sim_cli({"verify", file("changed.bin").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(contains(r.out, "verifySecurityRegister = Fail\n")) << r.out;
    EXPECT_TRUE(contains(r.out, "result: " + std::to_string(chip_bytes + secreg_bytes - 1) + "\n")) << r.out;
}

}  // namespace
}  // namespace vnt::cli::test
