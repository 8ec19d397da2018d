// Simulator cost of one 32 KiB object block (header, replies and data phase
// through the simulator, zero timing), next to a plain memcpy of 32 KiB.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <vector>

#include "core/le_record.h"
#include "sim/simulator.h"

namespace {

using namespace vnt::sim;
using clock_type = std::chrono::steady_clock;

// Each measurement is the mean over 2000 rounds; each lambda gets the round number.
constexpr int rounds = 2000;
// 64 MiB, matching the size=64M chip configured in main; every header carries it as its total
// field.
constexpr std::uint32_t chip_bytes = 64u << 20;

// Builds one command header. rx picks the read tag over the write tag, and a uniform header marks
// the block as all 0xFF. The end field is always start plus one block_size.
std::vector<std::uint8_t> header(bool rx, std::uint8_t object, std::uint32_t start, std::uint32_t checksum,
                                 bool uniform)
{
    std::vector<std::uint8_t> h(packet_size, 0);
    const auto& tag = rx ? rx_tag : tx_tag;
    std::copy(tag.begin(), tag.end(), h.begin());
    h[hdr::group] = 1;
    h[hdr::size_code] = 32;
    vnt::store_le32(&h[hdr::start], start);
    vnt::store_le32(&h[hdr::end], start + static_cast<std::uint32_t>(block_size));
    vnt::store_le32(&h[hdr::total], chip_bytes);
    vnt::store_le32(&h[hdr::checksum], checksum);
    h[hdr::object_command] = object;
    h[hdr::uniform_flag] = uniform ? 1 : 0;
    h[hdr::uniform_value] = uniform ? 0xFF : 0;
    return h;
}

template <typename Fn>
double seconds_per_round(Fn fn)
{
    const auto start = clock_type::now();
    for (int i = 0; i < rounds; ++i)
        fn(i);
    // Wall time of all rounds divided by their count gives seconds per round.
    return std::chrono::duration<double>(clock_type::now() - start).count() / rounds;
}

void print(const char* what, double ours, double reference)
{
    // The ratio is memcpy time over simulator time, so a value below 1 means a simulator round is
    // slower than the copy.
    std::printf("%s: ours %.9f s, memcpy 32 KiB %.9f s, ratio %.3f\n", what, ours, reference, reference / ours);
}

}  // namespace

int main()
{
    simulator sim(std::make_unique<steady_sim_clock>(), "share/vnt561");
    sim.configure("chip", "nor:size=64M,id=EF4019");
    const auto c = *sim.open();
    std::vector<std::uint8_t> reply(packet_size + 1), data(block_size + 1);
    std::vector<std::uint8_t> block(block_size);
    std::iota(block.begin(), block.end(), std::uint8_t{0});
    // The unsigned byte sum of the block, sent as the checksum in every data-write header; iota
    // over bytes repeats 0 to 255.
    const std::uint32_t checksum = std::accumulate(block.begin(), block.end(), std::uint32_t{0});
    // An object command 1 header at start 0 and its reply go through once before any timed round.
    const auto init = header(false, 1, 0, 0, false);
    sim.bulk_write(c, out_endpoint, init, 100);
    sim.bulk_read(c, in_endpoint, reply, 100);

    std::vector<std::uint8_t> copy(block_size);
    const double reference = seconds_per_round([&](int i) {
        // Writing the round number into the first byte makes each copy differ from the last. It is
        // reset to 0 afterwards so the checksum above matches the block again.
        block[0] = static_cast<std::uint8_t>(i);
        std::memcpy(copy.data(), block.data(), block_size);
    });
    block[0] = 0;

    // Round i uses block slot i mod 2048; 2048 blocks of 32 KiB make up the 64 MiB chip.
    const auto slot = [](int i) { return static_cast<std::uint32_t>(i % 2048 * static_cast<int>(block_size)); };
    const double write_data = seconds_per_round([&](int i) {
        sim.bulk_write(c, out_endpoint, header(false, 5, slot(i), checksum, false), 100);
        sim.bulk_read(c, in_endpoint, reply, 100);
        sim.bulk_write(c, out_endpoint, block, 200);
        sim.bulk_read(c, in_endpoint, reply, 5000);
    });
    const double write_uniform = seconds_per_round([&](int i) {
        // 0x7F8000 is 32768 × 0xFF, the sum of a block of all 0xFF bytes. A uniform write sends no
        // data phase: header, its reply, then the final reply.
        sim.bulk_write(c, out_endpoint, header(false, 5, slot(i), 0x7F8000, true), 100);
        sim.bulk_read(c, in_endpoint, reply, 100);
        sim.bulk_read(c, in_endpoint, reply, 1000);
    });
    const double read_data = seconds_per_round([&](int i) {
        // slot(i % 64) keeps the reads within the first 64 blocks, i.e. the first 2 MiB.
        sim.bulk_write(c, out_endpoint, header(true, 4, slot(i % 64), 0, false), 100);
        sim.bulk_read(c, in_endpoint, reply, 5000);
        // The data phase arrives only after the reply to the header has been read.
        sim.bulk_read(c, in_endpoint, data, 300);
    });
    print("simulator object write, data block", write_data, reference);
    print("simulator object write, uniform block", write_uniform, reference);
    print("simulator object read, data block", read_data, reference);
    return 0;
}
