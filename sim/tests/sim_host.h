// A minimal host for simulator tests: builds headers and moves packets
// through a simulator driven by a manual clock.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <numeric>
#include <span>
#include <string>
#include <vector>

#include "core/le_record.h"
#include "sim/simulator.h"

namespace vnt::sim::test {

using bytes = std::vector<std::uint8_t>;

// Defaults are group 1 and the tx tag; in every test here size_code is the block length in KiB: 2,
// 8 or 32 for 2048, 8192 or 32768 bytes.
struct header_fields {
    bool rx = false;
    std::uint8_t group = 1;
    std::uint8_t size_code = 0;
    std::uint32_t start = 0, end = 0, aux = 0, total = 0, checksum = 0;
    std::uint8_t object = 0;
    std::uint8_t uniform_flag = 0, uniform_value = 0;
    std::array<std::uint8_t, 3> params{};
};

// Zero-fills a packet_size buffer, puts the rx or tx tag first and stores each field at its hdr
// offset, 32-bit fields little-endian.
inline bytes make_header(const header_fields& f)
{
    bytes h(packet_size, 0);
    const auto& tag = f.rx ? rx_tag : tx_tag;
    std::copy(tag.begin(), tag.end(), h.begin());
    h[hdr::group] = f.group;
    h[hdr::size_code] = f.size_code;
    store_le32(&h[hdr::start], f.start);
    store_le32(&h[hdr::end], f.end);
    store_le32(&h[hdr::aux], f.aux);
    store_le32(&h[hdr::total], f.total);
    store_le32(&h[hdr::checksum], f.checksum);
    h[hdr::object_command] = f.object;
    h[hdr::uniform_flag] = f.uniform_flag;
    h[hdr::uniform_value] = f.uniform_value;
    std::copy(f.params.begin(), f.params.end(), h.begin() + hdr::params);
    return h;
}

inline bytes status_header()
{
    bytes h(packet_size, 0);
    std::copy(status_tag.begin(), status_tag.end(), h.begin());
    return h;
}

inline std::uint32_t sum(std::span<const std::uint8_t> b)
{
    return std::accumulate(b.begin(), b.end(), std::uint32_t{0});
}

// Sign-extends each byte before adding, so 0xFF counts as -1: bytes 0x42, 0xFF sum to 0x41, and
// the total wraps modulo 2^32.
inline std::uint32_t signed_sum_of(std::span<const std::uint8_t> b)
{
    std::uint32_t s = 0;
    for (std::uint8_t x : b)
        s += static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int8_t>(x)));
    return s;
}

// Passes only for exactly packet_size bytes opening with pass_tag; the empty result of a time-out
// fails.
inline bool is_pass(std::span<const std::uint8_t> reply)
{
    return reply.size() == packet_size && std::equal(pass_tag.begin(), pass_tag.end(), reply.begin());
}

// A read: the bytes that came, or empty on a time-out or error (code in `last`).
class sim_host {
public:
    // The chip is configured before the first open, so that connection sees it.
    explicit sim_host(std::string chip = std::string(default_chip))
        : sim(std::make_unique<manual_clock>(), std::filesystem::path("no-such-data-dir"))
    {
        sim.configure("chip", chip);
        connection = *sim.open();
    }

    int write(std::span<const std::uint8_t> b) { return last = sim.bulk_write(connection, out_endpoint, b, 100); }
    // Asks for one byte more than a packet by default, so a longer transfer shows in the size; a
    // negative return code leaves the result empty.
    bytes read(std::size_t ask = packet_size + 1, int timeout_ms = 300)
    {
        bytes b(ask);
        last = sim.bulk_read(connection, in_endpoint, b, timeout_ms);
        b.resize(last > 0 ? static_cast<std::size_t>(last) : 0);
        return b;
    }
    // Header, then its first reply.
    bytes command(const header_fields& f, int timeout_ms = 300)
    {
        write(make_header(f));
        return read(packet_size + 1, timeout_ms);
    }
    bytes read_after(std::span<const std::uint8_t> packet)
    {
        write(packet);
        return read();
    }
    bytes chip_command(std::uint8_t code, bool rx = false) { return command({.rx = rx, .object = code}); }
    void open_chip() { chip_command(1); }

    // Sends the job block (group 15).
    bytes download_job(std::span<const std::uint8_t> job)
    {
        // Group 15 header and its reply, then the job data, then the result reply.
        command({.group = 15, .size_code = 2});
        write(job);
        return read();
    }

    // Object write of one 32 KiB block with its data phase; the result reply.
    bytes write_block(std::uint32_t start, std::span<const std::uint8_t> block, std::uint32_t total)
    {
        // aux and total both carry the chip size, the checksum is the unsigned byte sum, and the
        // result wait is 5 s.
        command({.group = 1,
                 .size_code = 32,
                 .start = start,
                 .end = start + 32768,
                 .aux = total,
                 .total = total,
                 .checksum = sum(block),
                 .object = 5});
        write(block);
        return read(packet_size + 1, 5000);
    }

    // Object read of one 32 KiB block, uniform replies expanded.
    bytes read_block(std::uint32_t start, std::uint32_t total)
    {
        const bytes reply = command(
            {.rx = true, .size_code = 32, .start = start, .end = start + 32768, .total = total, .object = 4}, 5000);
        // A 64-byte uniform reply becomes 32768 copies of its value, so callers compare plain data
        // either way; otherwise the data phase is read.
        if (reply.size() == packet_size && reply[hdr::uniform_flag] == 1)
            return bytes(32768, reply[hdr::uniform_value]);
        return read(32769);
    }

    simulator sim;
    simulator::connection connection = 0;
    // Return code of the latest write or read: a byte count or an error such as usb_timeout.
    int last = 0;
};

}  // namespace vnt::sim::test
