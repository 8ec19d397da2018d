// How far a verify reads: every byte the image covers, whatever the
// programming length; only the automatic sequence's verify after its erase
// stops where programming stopped.
#include <algorithm>
#include <iterator>
#include <numeric>
#include <optional>

#include "engine/verify_extent.h"
#include "sim_fixture.h"

namespace vnt::test {
namespace {

constexpr std::uint32_t chip_size = 1u << 20;
constexpr std::uint32_t half = chip_size / 2;

// The chip holds the image's data in its first half and other data in its
// second half, where the image is blank. The programming length stops at the
// image's data, as loading such a file sets it.
class FfTailedImage : public engine_test {
protected:
    void SetUp() override
    {
        engine_test::SetUp();
        sim().set("chip", "nor:size=1M,id=EF4014");
        use_chip(chip_spi_nor, chip_size);
        std::iota(UserBuff.begin(), UserBuff.begin() + half, std::uint8_t{1});
        std::fill_n(UserBuff.begin() + half, half, std::uint8_t{0x5A});
        ASSERT_EQ(run(cmd_program), 0u);
        std::fill_n(UserBuff.begin() + half, half, std::uint8_t{0xFF});
        wusb.set_prog_len(half);
    }

    // The chip commands of one kind since start_trace().
    static std::vector<traced_header> of_kind(const std::vector<traced_header>& headers, std::uint8_t object)
    {
        std::vector<traced_header> out;
        std::ranges::copy_if(headers, std::back_inserter(out),
                             [&](const traced_header& h) { return h.group == 1 && h.object == object; });
        return out;
    }

    // Every read carries the verify's own length; the job keeps its own.
    static void expect_reads(const std::vector<traced_header>& headers, std::size_t count, std::uint32_t total)
    {
        const auto reads = of_kind(headers, obj_read);
        EXPECT_EQ(reads.size(), count);
        EXPECT_TRUE(std::ranges::all_of(reads, [&](const traced_header& h) { return h.total == total; }));
        EXPECT_EQ(wusb.prog_len(), half);
    }
};

TEST_F(FfTailedImage, VerifyComparesEveryByteTheImageCovers)
{
    struct extent_case {
        const char* buffer;
        std::optional<std::uint32_t> file_length;
        std::uint32_t result;
        std::uint32_t reads;  // 32 KiB blocks up to the first difference
        std::uint32_t total;
    };
    const extent_case cases[] = {
        {"a file as long as the chip", chip_size, half + 1, half / 32768 + 1, chip_size},
        {"no file: a project, a chip read, edits", std::nullopt, half + 1, half / 32768 + 1, chip_size},
        {"a file covering only the first half", half, 0, half / 32768, half},
        {"a file longer than the chip", chip_size + 768, half + 1, half / 32768 + 1, chip_size},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.buffer);
        set_verify_extent(c.file_length);
        start_trace();
        EXPECT_EQ(run(cmd_verify), c.result);
        expect_reads(traced_headers(), c.reads, c.total);
        if (c.result != 0) {
            EXPECT_EQ(messages().back(), "A:0008 0000 B:FF S:5A");
        }
    }
}

TEST_F(FfTailedImage, SequenceVerifiesWhatItProgrammedOnlyAfterItsErase)
{
    set_verify_extent(chip_size);
    wusb.auto_steps()[step_blank] = 0;
    wusb.auto_steps()[step_write_config] = 0;

    wusb.auto_steps()[step_erase] = 0;
    start_trace();
    EXPECT_EQ(run(cmd_auto), half + 1);
    EXPECT_EQ(messages().back(), "Verify Fail!");
    expect_reads(traced_headers(), half / 32768 + 1, chip_size);

    wusb.auto_steps()[step_erase] = 1;
    start_trace();
    EXPECT_EQ(run(cmd_auto), 0u);
    const auto headers = traced_headers();
    expect_reads(headers, half / 32768, half);
    // The erase header carries the job's programming length.
    const auto erases = of_kind(headers, obj_erase);
    ASSERT_EQ(erases.size(), 1u);
    EXPECT_EQ(erases[0].aux, half);
}

}  // namespace
}  // namespace vnt::test
