// The chip's cells as the programmer reaches them: the placement of an SPI
// NAND job's image blocks on good blocks, the on-chip ECC, the erase rules
// for bad blocks, and the random bit flips of an unstable read.
#include <algorithm>
#include <string>

#include "sim/nand_placement.h"
#include "sim/programmer.h"

namespace vnt::sim {

namespace {

// Splits [start, start + length) of the image at chip block boundaries and
// hands each piece to `fn` with the chip address that holds it (nothing: the
// job gives it no good block). Stops at the first piece `fn` refuses.
template <typename Fn>
bool for_each_placed(const job_block& job, const chip& socket, std::uint32_t start, std::size_t length, Fn fn)
{
    const std::uint32_t block = socket.traits().block_size;
    for (std::size_t done = 0; done < length;) {
        const std::uint64_t at = std::uint64_t{start} + done;
        const auto offset = static_cast<std::uint32_t>(at % block);
        const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(block - offset, length - done));
        const auto chip_block = nand_chip_block(job, socket, static_cast<std::uint32_t>(at / block));
        const auto chip_at = chip_block ? std::optional<std::uint32_t>(*chip_block * block + offset) : std::nullopt;
        if (!fn(chip_at, done, n))
            return false;
        done += n;
    }
    return true;
}

std::string ecc_note(const socket_conditions::ecc_error& e, std::string_view outcome)
{
    return "ECC page " + std::to_string(e.page) + " bits " + std::to_string(e.bits) + " " + std::string(outcome);
}

}  // namespace

void programmer::set_conditions(socket_conditions conditions)
{
    conditions_ = std::move(conditions);
    if (conditions_.random)
        flip_random_.seed(conditions_.random->seed.value_or(std::random_device{}()));
}

bool programmer::places_nand_blocks(const chip& socket) const
{
    return socket.traits().family == chip_family::spi_nand && job_received_ && job_.get(job::nand_page_size) != 0;
}

bool programmer::read_cells(const chip& socket, std::uint32_t start, std::span<std::uint8_t> bytes, outcome& out)
{
    if (!places_nand_blocks(socket)) {
        socket.read(start, bytes);
        return true;
    }
    return for_each_placed(job_, socket, start, bytes.size(),
                           [&](std::optional<std::uint32_t> chip_at, std::size_t done, std::size_t n) {
                               const auto piece = bytes.subspan(done, n);
                               if (!chip_at) {
                                   std::fill(piece.begin(), piece.end(), 0xFF);  // past the last good block
                                   return true;
                               }
                               socket.read(*chip_at, piece);
                               return apply_ecc(socket, *chip_at, piece, out);
                           });
}

bool programmer::apply_ecc(const chip& socket, std::uint32_t chip_at, std::span<std::uint8_t> bytes, outcome& out) const
{
    const std::uint32_t page = socket.traits().page_size;
    for (const auto& e : conditions_.ecc_errors) {
        const std::uint64_t page_at = std::uint64_t{e.page} * page;
        if (page_at < chip_at || page_at >= std::uint64_t{chip_at} + bytes.size())
            continue;
        if (e.bits <= socket.traits().ecc_bits) {
            out.notes.push_back(ecc_note(e, "corrected"));
            continue;
        }
        if (job_.get(job::read_ecc_action) != 0) {
            out.notes.push_back(ecc_note(e, "refused"));
            return false;
        }
        out.notes.push_back(ecc_note(e, "uncorrected"));
        const auto cells = bytes.subspan(static_cast<std::size_t>(page_at - chip_at),
                                         std::min<std::size_t>(page, bytes.size() - (page_at - chip_at)));
        for (std::uint32_t bit = 0; bit < e.bits; ++bit)
            cells[(bit * 131) % cells.size()] ^= static_cast<std::uint8_t>(1u << (bit % 8));
    }
    return true;
}

bool programmer::program_cells(chip& socket, std::uint32_t start, std::span<const std::uint8_t> bytes)
{
    if (!places_nand_blocks(socket)) {
        socket.program(start, bytes);
        return true;
    }
    return for_each_placed(job_, socket, start, bytes.size(),
                           [&](std::optional<std::uint32_t> chip_at, std::size_t done, std::size_t n) {
                               if (chip_at)
                                   socket.program(*chip_at, bytes.subspan(done, n));
                               return chip_at.has_value();  // no good block left for it: refused
                           });
}

bool programmer::erase_cells(chip& socket, bool non_blank_only, outcome& out)
{
    if (!places_nand_blocks(socket)) {
        if (non_blank_only)
            socket.erase_non_blank();
        else
            socket.erase();
        return true;
    }
    // A bad block does not erase: the erase passes it by (byte 441), or
    // keeps it marked bad and goes on (byte 442), or stops there.
    const bool pass_bad = job_.get(job::ignore_invalid) != 0 || job_.get(job::mark_invalid) != 0;
    const block_range range = nand_erase_range(job_, socket);
    for (std::uint32_t b = range.first; b < range.end; ++b) {
        if (!socket.is_bad(b)) {
            socket.erase_block(b);
            continue;
        }
        if (!pass_bad) {
            out.notes.push_back("erase stopped at bad block " + std::to_string(b));
            return false;
        }
    }
    return true;
}

void programmer::flip_random_bits(std::span<std::uint8_t> bytes)
{
    if (!conditions_.random)
        return;
    // The gaps between flipped bytes are geometric: one draw per flip, not per byte.
    std::geometric_distribution<std::uint64_t> gap(conditions_.random->rate);
    std::uniform_int_distribution<unsigned> bit(0, 7);
    for (std::uint64_t at = gap(flip_random_); at < bytes.size(); at += 1 + gap(flip_random_))
        bytes[at] ^= static_cast<std::uint8_t>(1u << bit(flip_random_));
}

}  // namespace vnt::sim
