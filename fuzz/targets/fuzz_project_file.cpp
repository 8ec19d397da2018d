// The project file opener, against the real data tree. The first input byte
// holds options; the rest is the file:
//   bit 0  the target puts the right sum into the header block before the
//          file is written, so that the fuzzer reaches the code behind it;
//   bit 1  compact form: the header block unscrambled, then the bytes that
//          precede it in the file; the target scrambles the block and adds
//          an empty firmware, so mutations land on the job and selection.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "app/device_change.h"
#include "core/app_dir.h"
#include "core/checksum.h"
#include "core/database.h"
#include "core/globals.h"
#include "core/le_record.h"
#include "files/project_file.h"
#include "fuzz/support/fuzz_check.h"
#include "fuzz/support/scratch_files.h"

namespace {

using vnt::fuzz::require;

constexpr std::uint8_t fix_sum_option = 1;
constexpr std::uint8_t compact_option = 2;

// The current job as the opener may change it.
struct current_job {
    vnt::wusb_def job;
    vnt::fhead_def head;
    vnt::manuf_def maker;
    vnt::device_def device;
    std::vector<std::uint8_t> firmware;

    static current_job capture()
    {
        return {vnt::wusb, vnt::fhead, vnt::manuf, vnt::devi,
                std::vector<std::uint8_t>(vnt::app_buff.begin(), vnt::app_buff.end())};
    }
    void restore() const
    {
        vnt::wusb = job;
        vnt::fhead = head;
        vnt::manuf = maker;
        vnt::devi = device;
        std::ranges::copy(firmware, vnt::app_buff.begin());
    }
    friend bool operator==(const current_job& a, const current_job& b)
    {
        return std::ranges::equal(a.job.bytes(), b.job.bytes()) && std::ranges::equal(a.head.bytes(), b.head.bytes()) &&
               std::ranges::equal(a.maker.bytes(), b.maker.bytes()) &&
               std::ranges::equal(a.device.bytes(), b.device.bytes()) && a.firmware == b.firmware;
    }
};

const current_job& started_job()
{
    static const current_job job = [] {
        require(vnt::set_app_dir(VNT_FUZZ_DATA_DIR), "the data tree is the application directory");
        require(vnt::app::start_up().device.applied, "the data tree loads");
        return current_job::capture();
    }();
    return job;
}

void fix_header_sum(std::span<std::uint8_t> file)
{
    if (file.size() < vnt::project_trailer_size) {
        return;
    }
    const auto block = file.subspan(file.size() - vnt::project_tail_size, vnt::project_header_size);
    vnt::XORS_V5P(block);
    vnt::store_le32(block.data() + vnt::project_sum_offset, vnt::byte_sum(block.first(vnt::project_sum_span)));
    vnt::XORS_V5P(block);
}

std::vector<std::uint8_t> expand_compact(std::span<const std::uint8_t> input)
{
    if (input.size() < vnt::project_header_size) {
        return {input.begin(), input.end()};
    }
    const auto header = input.first(vnt::project_header_size);
    const auto before = input.subspan(vnt::project_header_size);
    std::vector<std::uint8_t> file(before.begin(), before.end());
    file.insert(file.end(), header.begin(), header.end());
    vnt::XORS_V5P(std::span(file).last(vnt::project_header_size));
    file.resize(file.size() + vnt::app_firmware_size);
    return file;
}

// The record at `offset` of the loaded database.
template <typename R>
bool is_record_at(const R& record, std::uint32_t offset)
{
    return offset + std::uint64_t{R::record_size} <= vnt::device_file_length() &&
           std::ranges::equal(record.bytes(), std::span(vnt::device_buff).subspan(offset, R::record_size));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    started_job();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    const current_job& before = started_job();
    before.restore();
    const std::span<const std::uint8_t> input(data + 1, size - 1);
    std::vector<std::uint8_t> file =
        (data[0] & compact_option) != 0 ? expand_compact(input) : std::vector<std::uint8_t>(input.begin(), input.end());
    if ((data[0] & fix_sum_option) != 0) {
        fix_header_sum(file);
    }
    const auto path = vnt::fuzz::write_scratch_file("job.V5P", file);

    const vnt::project_open_result r = vnt::open_project(path);
    require(!r.log.empty(), "an open always reports");
    if (!r.loaded) {
        require(current_job::capture() == before, "a refused project changes nothing");
        return 0;
    }
    require(is_record_at(vnt::manuf, vnt::fhead.sel_manuf_offset()) &&
                is_record_at(vnt::devi, vnt::fhead.sel_device_offset()),
            "an opened project selects records of the database");
    require(vnt::wusb.prog_len() == vnt::devi.chip_size(), "an opened project programs the whole chip");
    return 0;
}
