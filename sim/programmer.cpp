/*
 * Simulates the programmer's side of the exchange with the host: receive() takes each packet and
 * returns the reply packets, the time they cost and which stores changed. A packet of packet_size
 * bytes is a command header, and on_header() routes it to the chip commands, the user storage and
 * MCU flash commands, or the job and reset commands. A header that needs a data phase records it
 * in pending_, and only the very next packet can complete it through on_data(). Commands share
 * state through the job, chip_open_ and transfer_: init must open the chip before reads and
 * writes, and a write programs whatever transfer_ holds.
 */
#include "sim/programmer.h"

#include <algorithm>
#include <cstring>

#include "core/checksum.h"
#include "core/firmware_tag.h"
#include "core/le_record.h"

namespace vnt::sim {

namespace {

constexpr std::size_t reply_result = 32;

std::uint32_t field32(std::span<const std::uint8_t, packet_size> header, std::size_t offset)
{
    return load_le32(header.data() + offset);
}

// Data phase packets carry the data flag, so mark_result() never picks one as the result reply.
in_packet data_packet(std::span<const std::uint8_t> bytes, duration work = {})
{
    in_packet p;
    p.bytes.assign(bytes.begin(), bytes.end());
    p.work = work;
    p.data = true;
    return p;
}

// The last reply (not data phase) of a command is its result reply.
void mark_result(std::vector<in_packet>& packets)
{
    // Searching from the back means that when two status replies come in a row, such as the pass
    // for a uniform write followed by the program result, the later one becomes the result.
    const auto last = std::find_if(packets.rbegin(), packets.rend(), [](const in_packet& p) { return !p.data; });
    if (last != packets.rend())
        last->result = true;
}

// Relies on the command enumeration keeping every chip command between init and uid; a command
// outside that range is routed to on_area_command().
bool is_chip_command(command c) { return c >= command::init && c <= command::uid; }

// The host takes ID, register and UID replies whatever their tag says, so a
// query that could read nothing says so in its result bytes, as an empty
// bus reads: ID FFFFFE, registers and UID all 0xFF. Other replies carry no
// results.
in_packet nothing_read(command c, const tag_bytes& tag)
{
    in_packet r = reply(tag);
    const auto results = r.bytes.begin() + reply_result;
    switch (c) {
    case command::id_9f:
    case command::id_90: store_le32(r.bytes.data() + reply_result, no_id); break;
    case command::read_cfg: std::fill_n(results, 3, std::uint8_t{0xFF}); break;
    case command::uid: std::fill_n(results, 16, std::uint8_t{0xFF}); break;
    default: break;
    }
    return r;
}

// Only all-0xFF and all-0x00 blocks count as uniform, so a block of all 0x55 still goes out as a
// data phase. The block must not be empty, because front() is read first.
std::optional<std::uint8_t> uniform_value(std::span<const std::uint8_t> block)
{
    const std::uint8_t first = block.front();
    if ((first == 0xFF || first == 0x00) && all_equal(block, first))
        return first;
    return std::nullopt;
}

// Program pages that hold something other than 0xFF: the programmer skips the rest.
std::uint64_t pages_with_data(std::span<const std::uint8_t> bytes, std::uint32_t page)
{
    // Partial last pieces count too: 5000 bytes with 2048-byte pages are checked as 2048, 2048 and
    // 904 bytes, and if only the middle piece holds a byte other than 0xFF, the count is 1. page
    // must be nonzero, or the loop never advances.
    std::uint64_t pages = 0;
    for (std::size_t at = 0; at < bytes.size(); at += page) {
        const auto chunk = bytes.subspan(at, std::min<std::size_t>(page, bytes.size() - at));
        pages += std::any_of(chunk.begin(), chunk.end(), [](std::uint8_t b) { return b != 0xFF; }) ? 1 : 0;
    }
    return pages;
}

}  // namespace

// Every reply is packet_size bytes, all zero except for the tag copied to its start; work is the
// time the device spends before replying.
in_packet reply(const tag_bytes& tag, duration work)
{
    in_packet p;
    p.bytes.assign(packet_size, 0);
    std::copy(tag.begin(), tag.end(), p.bytes.begin());
    p.work = work;
    return p;
}

// User storage covers both sizes the version reports, added in 64 bits so the sum cannot overflow.
// The transfer buffer starts erased, as 0xFF.
programmer::programmer(const timing_model& timing, version_info version)
    : timing_(timing),
      version_(version),
      flash_(flash_size),
      user_(static_cast<std::uint64_t>(version.storage[0]) + version.storage[1])
{
    transfer_.fill(0xFF);
}

void programmer::set_job(std::span<const std::uint8_t> bytes)
{
    job_.assign(bytes);
    // A received job gates present_chip(), chip_limit(), pin_map() and the NAND geometry check in
    // init; until one arrives, these go by the chip alone.
    job_received_ = true;
}

void programmer::set_transfer_buffer(std::span<const std::uint8_t> bytes)
{
    // A shorter input leaves the tail of the transfer buffer as it was, and a longer one is cut to
    // the buffer's size.
    std::copy_n(bytes.begin(), std::min(bytes.size(), transfer_.size()), transfer_.begin());
}

// Drops the session state (mode, open chip, job, pending data phase and transfer buffer) but keeps
// MCU flash, user storage and the chip, then takes the version from the core area of flash again.
void programmer::restart(programmer_mode mode)
{
    mode_ = mode;
    chip_open_ = false;
    job_.clear();
    job_received_ = false;
    pending_.reset();
    transfer_.fill(0xFF);
    adopt_installed_version();
}

void programmer::adopt_installed_version()
{
    std::array<std::uint8_t, 3> digits{};
    flash_.read(core_area - flash_base + core_version_offset, digits);
    // Erased flash reads 0xFF, so a core area without three decimal digits leaves the digits as
    // they were. The bytes are stored in reverse: flash bytes 3, 2, 1 give digits 1, 2, 3, shown
    // as 1.23 by version_reply().
    if (std::all_of(digits.begin(), digits.end(), [](std::uint8_t d) { return d <= 9; }))
        version_.digits = {digits[2], digits[1], digits[0]};
}

std::optional<std::string> programmer::installed_app_name() const
{
    std::array<std::uint8_t, firmware_tag_size> head{};
    flash_.read(app_area - flash_base, head);
    const auto tag = read_firmware_tag(head);
    if (!tag)
        return std::nullopt;
    return tag->name;
}

std::array<std::uint8_t, packet_size> programmer::version_reply() const
{
    // The text occupies bytes 0 to 8, the two storage sizes sit at 16 and 20, the app name starts
    // at 32, padded with spaces and cut to 22 bytes, and fixed text sits at 54; the other bytes
    // stay 0. Edition 'A' with digits 1, 2, 3 gives VNTA-1.23.
    std::array<std::uint8_t, packet_size> r{};
    const char text[] = {'V',
                         'N',
                         'T',
                         version_.edition,
                         '-',
                         static_cast<char>('0' + version_.digits[0]),
                         '.',
                         static_cast<char>('0' + version_.digits[1]),
                         static_cast<char>('0' + version_.digits[2])};
    std::memcpy(r.data(), text, sizeof(text));
    store_le32(r.data() + 16, version_.storage[0]);
    store_le32(r.data() + 20, version_.storage[1]);
    std::fill(r.begin() + 32, r.end(), ' ');
    const std::string name = installed_app_name().value_or("");
    std::memcpy(r.data() + 32, name.data(), std::min<std::size_t>(name.size(), 22));
    std::memcpy(r.data() + 54, "VNT561", 6);
    return r;
}

programmer::outcome programmer::receive(std::span<const std::uint8_t> bytes)
{
    outcome out;
    if (pending_) {
        const pending_phase phase = *pending_;
        // The next packet spends a pending data phase whatever it is: a packet of the wrong size
        // drops the phase and is then taken as a header if it has header size.
        pending_.reset();
        // A block-sized phase also accepts one extra byte, which first(phase.size) cuts off, so
        // block_size + 1 bytes pass exactly block_size bytes to on_data().
        const bool fits = bytes.size() == phase.size || (phase.size == block_size && bytes.size() == block_size + 1);
        if (fits) {
            on_data(phase, bytes.first(phase.size), out);
            return out;
        }
    }
    if (bytes.size() != packet_size)
        return out;  // neither a header nor an expected data phase: ignored
    const header_view header(bytes.data(), packet_size);
    out.header = classify_header(header);
    on_header(header, out);
    return out;
}

void programmer::expect_data(command c, header_view header, std::size_t size)
{
    pending_phase phase{c, {}, size};
    // The header is copied because on_data() reads start, end and checksum from it after the
    // caller's buffer is gone.
    std::copy(header.begin(), header.end(), phase.header.begin());
    pending_ = phase;
}

void programmer::on_header(header_view header, outcome& out)
{
    const command c = *out.header;
    // Relies on the enumeration order: every command from core_erase to work_write is served in
    // boot-loader mode.
    const bool boot_ok = c == command::status || c == command::version || c == command::reset_boot ||
                         c == command::reset_app || (c >= command::core_erase && c <= command::work_write);
    // An unknown command, or one the boot loader does not serve, gets a single fail reply as its
    // result.
    if (c == command::unknown || (mode_ == programmer_mode::boot_loader && !boot_ok)) {
        out.packets.push_back(reply(fail_tag));
        mark_result(out.packets);
        return;
    }
    switch (c) {
    case command::status: out.packets.push_back(reply(pass_tag)); break;
    case command::version: {
        const auto v = version_reply();
        in_packet r;
        r.bytes.assign(v.begin(), v.end());
        out.packets.push_back(std::move(r));
        break;
    }
    case command::job_download:
        out.packets.push_back(reply(pass_tag));
        expect_data(c, header, job_block_size);
        // Returning skips mark_result(): the pass reply only acknowledges the header, and
        // on_data() marks the reply to the data phase.
        return;
    case command::job_upload:
        out.packets.push_back(reply(pass_tag));
        out.packets.push_back(data_packet(job_.bytes()));
        break;
    case command::reset_boot:
    case command::reset_app:
        out.packets.push_back(reply(pass_tag));
        // restart_into only asks for a restart; this code does not call restart() itself.
        out.packets.back().restart_into =
            c == command::reset_boot ? programmer_mode::boot_loader : programmer_mode::application;
        break;
    default:
        if (is_chip_command(c))
            on_chip_command(c, header, out);
        else
            on_area_command(c, header, out);
        break;
    }
    // While a data phase is pending, the replies so far only acknowledge the header, so none is
    // marked.
    if (!pending_)
        mark_result(out.packets);
}

chip* programmer::present_chip() const
{
    if (chip_ == nullptr || conditions_.no_chip || chip_out_)
        return nullptr;
    // A job for another interface family talks a protocol the chip does not answer.
    if (job_received_ && job_.get(job::chip_type) != static_cast<std::uint8_t>(chip_->traits().family))
        return nullptr;
    return chip_;
}

std::uint32_t programmer::chip_limit() const
{
    // A nonzero chip size in the job overrides the chip's own size, so reads, writes and blank
    // checks are cut at the job's size.
    if (job_received_ && job_.get(job::chip_size) != 0)
        return job_.get(job::chip_size);
    return chip_ != nullptr ? chip_->traits().size : 0;
}

std::uint8_t programmer::pin_map() const
{
    constexpr auto microwire_code = static_cast<std::uint32_t>(chip_family::microwire_eeprom);
    // Microwire is taken from the job's chip type once a job was received and from the inserted
    // chip before that; it decides which single bit an empty socket reports.
    const bool microwire = job_received_ ? job_.get(job::chip_type) == microwire_code
                                         : chip_ != nullptr && chip_->traits().family == chip_family::microwire_eeprom;
    if (chip_ == nullptr || conditions_.no_chip || chip_out_)
        return microwire ? 0x10 : 0x08;  // only the ground pin answers
    return static_cast<std::uint8_t>(0xFF & ~conditions_.open_pins);
}

std::uint32_t programmer::reported_id(command c) const
{
    const chip* socket = present_chip();
    // Any open pin spoils the ID read, and a configured ID replaces the chip's own.
    if (socket == nullptr || !socket->traits().has_id() || conditions_.open_pins != 0)
        return no_id;
    if (conditions_.id)
        return *conditions_.id;
    return c == command::id_9f ? socket->traits().id_9f : socket->traits().id_90;
}

// Refreshes at most one block of transfer_ from start: with start 0x1000, chip_limit() 0x1800, and
// end and start + block_size both beyond it, only 0x800 bytes are read. A failed cell read answers
// fail with no data phase, and with no present chip the bytes read as 0xFF.
void programmer::read_chip_block(std::uint32_t start, std::uint32_t end, outcome& out)
{
    // Bytes past the end of the chip are whatever the transfer buffer held.
    const std::uint32_t stop = std::min({end, chip_limit(), static_cast<std::uint32_t>(start + block_size)});
    chip* socket = present_chip();
    duration work{};
    if (start < stop) {
        const auto part = std::span(transfer_).first(stop - start);
        if (socket == nullptr) {
            std::fill(part.begin(), part.end(), 0xFF);
        } else if (!read_cells(*socket, start, part, out)) {
            out.packets.push_back(reply(fail_tag));  // no data phase follows
            return;
        } else {
            work = timing_.chip_read(socket->traits(), part.size());
        }
        // Configured bit flips apply only to addresses inside this read; random flips are applied
        // after them.
        for (const auto& f : conditions_.flips)
            if (f.address >= start && f.address < stop)
                part[f.address - start] ^= f.mask;
        flip_random_bits(part);
    }
    in_packet r = reply(pass_tag, work);
    // The uniform test covers the whole transfer buffer, stale tail included, so a short read goes
    // out as uniform only if the rest matches too.
    if (const auto value = uniform_value(transfer_)) {
        r.bytes[hdr::uniform_flag] = 1;
        r.bytes[hdr::uniform_value] = *value;
        out.packets.push_back(std::move(r));
        return;
    }
    out.packets.push_back(std::move(r));
    out.packets.push_back(data_packet(transfer_));
}

void programmer::program_chip_block(std::uint32_t start, std::uint32_t end, outcome& out)
{
    const std::uint32_t stop = std::min({end, chip_limit(), static_cast<std::uint32_t>(start + block_size)});
    chip* socket = present_chip();
    duration work{};
    // Stays true when nothing is programmed, so a write with no chip or an empty range still
    // passes.
    bool placed = true;
    if (socket != nullptr && start < stop) {
        const auto part = std::span<const std::uint8_t>(transfer_).first(stop - start);
        placed = program_cells(*socket, start, part);
        // Under the zero timing profile the page scan is skipped and the work stays zero.
        if (timing_.profile() != timing_profile::zero)
            work = timing_.chip_program(socket->traits(), pages_with_data(part, socket->traits().page_size));
        out.changed |= store_chip;
    }
    out.packets.push_back(reply(placed ? pass_tag : fail_tag, work));
}

void programmer::on_chip_command(command c, header_view header, outcome& out)
{
    if (c == command::init) {
        chip_open_ = true;
        const chip* socket = present_chip();
        // A NAND job whose geometry disagrees with the chip cannot be opened.
        const std::uint32_t page = job_.get(job::nand_page_size);
        // The geometry is checked only for an SPI NAND chip under a received job that gives a page
        // size; in that case both the page size and the block size must match the chip.
        const bool geometry_ok =
            socket == nullptr || socket->traits().family != chip_family::spi_nand || !job_received_ || page == 0 ||
            (page == socket->traits().page_size && job_.get(job::nand_block_size) == socket->traits().block_size);
        const bool mcu = job_received_ && job_.get(job::chip_type) == job::type_mcu;
        // An MCU job never opens the chip, and a failed init leaves it closed.
        chip_open_ = geometry_ok && !mcu;
        out.packets.push_back(reply(chip_open_ ? pass_tag : fail_tag));
        return;
    }
    if (c == command::uninit) {
        chip_open_ = false;
        out.packets.push_back(reply(pass_tag));
        return;
    }
    // The pin contact test needs no open chip: the automatic sequence runs it
    // first. Reads of a closed chip are refused without a data phase.
    if (!chip_open_ && c != command::pins) {
        out.packets.push_back(nothing_read(c, fail_tag));
        return;
    }
    chip* socket = present_chip();
    const std::uint32_t start = field32(header, hdr::start);
    const std::uint32_t end = field32(header, hdr::end);
    switch (c) {
    case command::erase:
    case command::smart_erase: {
        duration work{};
        bool erased = true;
        if (socket != nullptr) {
            const auto& traits = socket->traits();
            // A plain erase costs the full-chip erase time; a smart erase costs a read of the
            // whole chip plus erasing only the allocated pages.
            if (c == command::erase)
                work = timing_.chip_erase(traits);
            else
                work = timing_.chip_read(traits, traits.size) +
                       timing_.chip_erase_units(traits, socket->array().allocated_pages());
            erased = erase_cells(*socket, c == command::smart_erase, out);
            out.changed |= store_chip;
        }
        out.packets.push_back(reply(erased ? pass_tag : fail_tag, work));
        break;
    }
    case command::blank: {
        in_packet r = reply(pass_tag);
        if (socket != nullptr) {
            // An end of 0 means up to chip_limit(); either way the scan stops at the chip's real
            // size.
            const std::uint32_t stop = std::min(end == 0 ? chip_limit() : end, socket->traits().size);
            const auto miss = socket->first_non_blank(start, stop);
            // Read time runs through the first non-blank byte: start 0x100, stop 0x2000 and a miss
            // at 0x110 give 0x11 bytes.
            const std::uint32_t scanned = start < stop ? (miss ? miss->address + 1 : stop) - start : 0;
            r.work = timing_.chip_read(socket->traits(), scanned);
            if (miss) {
                store_le32(r.bytes.data() + reply_result, miss->address);
                r.bytes[37] = 1;
                r.bytes[39] = miss->value;
                // The tag stays pass and fail_tag goes into tag_if_late; the miss is reported with
                // its address at byte 32, a flag at 37 and the byte found at 39.
                r.tag_if_late = fail_tag;
            }
        }
        out.packets.push_back(std::move(r));
        break;
    }
    case command::read: read_chip_block(start, end, out); break;
    case command::write:
        if (header[hdr::uniform_flag] == 1) {
            // A uniform write needs no data phase: after the pass for the header, the buffer is
            // filled and programmed at once, and the program reply becomes the result.
            out.packets.push_back(reply(pass_tag));
            transfer_.fill(header[hdr::uniform_value]);
            out.changed |= store_ram;
            program_chip_block(start, end, out);
        } else {
            out.packets.push_back(reply(pass_tag));
            expect_data(c, header, block_size);
        }
        break;
    case command::read_cfg: {
        in_packet r = reply(pass_tag);
        const auto regs = socket != nullptr ? socket->registers() : std::array<std::uint8_t, 3>{0xFF, 0xFF, 0xFF};
        std::copy(regs.begin(), regs.end(), r.bytes.begin() + reply_result);
        out.packets.push_back(std::move(r));
        break;
    }
    case command::write_cfg:
        if (socket != nullptr && socket->traits().registers > 0) {
            // Three parameter bytes come from the header, and wp_low_ is passed along; a chip
            // without registers fails instead.
            socket->write_registers(header.subspan<hdr::params, 3>(), wp_low_);
            out.changed |= store_chip;
            out.packets.push_back(reply(pass_tag, timing_.register_write()));
        } else {
            out.packets.push_back(reply(fail_tag));
        }
        break;
    case command::id_9f:
    case command::id_90: {
        in_packet r = reply(pass_tag);
        const std::uint32_t id = reported_id(c);
        // Only the low three bytes of the ID are sent, least significant first, and byte 35 stays
        // 0.
        r.bytes[32] = static_cast<std::uint8_t>(id);
        r.bytes[33] = static_cast<std::uint8_t>(id >> 8);
        r.bytes[34] = static_cast<std::uint8_t>(id >> 16);
        out.packets.push_back(std::move(r));
        break;
    }
    case command::pins: {
        in_packet r = reply(pass_tag);
        r.bytes[reply_result] = pin_map();
        out.packets.push_back(std::move(r));
        break;
    }
    case command::uid:
        if (socket != nullptr && socket->traits().has_uid()) {
            in_packet r = reply(pass_tag);
            std::copy(socket->traits().uid.begin(), socket->traits().uid.end(), r.bytes.begin() + reply_result);
            out.packets.push_back(std::move(r));
        } else {
            // A chip without a UID passes but reads as all 0xFF, unlike a closed chip, which
            // fails.
            out.packets.push_back(nothing_read(c, pass_tag));
        }
        break;
    case command::secreg_erase:
        if (socket != nullptr) {
            socket->erase_secreg();
            out.changed |= store_chip;
        }
        out.packets.push_back(reply(pass_tag, timing_.register_write() * 3));
        break;
    case command::secreg_read: {
        // The phase is always secreg_phase_size bytes: the chip's security register fills its
        // start, and the rest stays 0xFF.
        std::vector<std::uint8_t> bytes(secreg_phase_size, 0xFF);
        if (socket != nullptr)
            std::copy(socket->secreg().begin(), socket->secreg().end(), bytes.begin());
        out.packets.push_back(reply(pass_tag));
        out.packets.push_back(data_packet(bytes));
        break;
    }
    case command::secreg_write:
        out.packets.push_back(reply(pass_tag));
        expect_data(c, header, secreg_phase_size);
        break;
    default: out.packets.push_back(reply(fail_tag)); break;
    }
}

bool programmer::flash_range(std::uint32_t start, std::uint32_t end) const
{
    // Checking start >= flash_base and start <= end first keeps end - flash_base from wrapping.
    // end may reach flash_base + flash_size exactly, one past the last byte.
    return start >= flash_base && start <= end && end - flash_base <= flash_size;
}

void programmer::on_area_command(command c, header_view header, outcome& out)
{
    const std::uint32_t start = field32(header, hdr::start);
    const std::uint32_t end = field32(header, hdr::end);
    const std::size_t size_code = header[hdr::size_code];
    // The size code gives the data phase in KiB, and only 2, 4, 8 and 32 are accepted, so code 4
    // means a 4096-byte phase.
    const bool phase_code = size_code == 2 || size_code == 4 || size_code == 8 || size_code == 32;
    switch (c) {
    case command::user_erase: {
        const std::uint64_t stop = std::min<std::uint64_t>(end, user_.size());
        // The erase is cut to the end of user storage, and a range with nothing left to erase
        // fails.
        if (start >= stop) {
            out.packets.push_back(reply(fail_tag));
            break;
        }
        user_.fill(start, stop, 0xFF);
        out.changed |= store_user;
        out.packets.push_back(reply(pass_tag, timing_.storage_erase(stop - start)));
        break;
    }
    case command::user_read: {
        out.packets.push_back(reply(pass_tag));
        std::array<std::uint8_t, block_size> block;
        // Bytes past the end of user storage read as 0xFF.
        block.fill(0xFF);
        if (start < user_.size())
            user_.read(start, std::span(block).first(
                                  static_cast<std::size_t>(std::min<std::uint64_t>(block_size, user_.size() - start))));
        // A uniform block is answered by a second status reply carrying the value, which becomes
        // the result instead of the first pass.
        if (const auto value = uniform_value(block)) {
            in_packet r = reply(pass_tag);
            r.bytes[hdr::uniform_flag] = 1;
            r.bytes[hdr::uniform_value] = *value;
            out.packets.push_back(std::move(r));
        } else {
            out.packets.push_back(data_packet(block));
        }
        break;
    }
    case command::user_write:
        if (header[hdr::uniform_flag] == 1) {
            // A uniform write that starts past user storage still passes and is charged a full
            // block of write time.
            if (start < user_.size()) {
                user_.fill(start, std::min<std::uint64_t>(start + block_size, user_.size()),
                           header[hdr::uniform_value]);
                out.changed |= store_user;
            }
            out.packets.push_back(reply(pass_tag, timing_.storage_write(block_size)));
        } else {
            // No reply is sent for the header here; the only reply comes after the data phase.
            expect_data(c, header, block_size);
        }
        break;
    case command::core_erase:
    case command::work_erase:
        if (!flash_range(start, end)) {
            out.packets.push_back(reply(fail_tag));
            break;
        }
        flash_.fill(start - flash_base, end - flash_base, 0xFF);
        out.changed |= store_flash;
        out.packets.push_back(reply(pass_tag, timing_.mcu_flash_erase(end - start)));
        break;
    case command::core_read:
    case command::work_read: {
        const bool ok = flash_range(start, end);
        out.packets.push_back(reply(ok ? pass_tag : fail_tag));
        // A valid range with an unlisted size code passes with no data phase, and data past the
        // end of flash reads 0xFF.
        if (ok && phase_code) {
            std::vector<std::uint8_t> bytes(size_code * 1024, 0xFF);
            flash_.read(start - flash_base,
                        std::span(bytes).first(std::min<std::size_t>(bytes.size(), flash_base + flash_size - start)));
            out.packets.push_back(data_packet(bytes));
        }
        break;
    }
    case command::core_write:
    case command::work_write:
        out.packets.push_back(reply(pass_tag));
        // The header always passes, but an unlisted size code expects no data, so the next packet
        // is taken as a header.
        if (phase_code)
            expect_data(c, header, size_code * 1024);
        break;
    default: out.packets.push_back(reply(fail_tag)); break;
    }
}

void programmer::on_data(const pending_phase& phase, std::span<const std::uint8_t> bytes, outcome& out)
{
    const header_view header(phase.header);
    const std::uint32_t start = field32(header, hdr::start);
    const std::uint32_t end = field32(header, hdr::end);
    const std::uint32_t checksum = field32(header, hdr::checksum);
    switch (phase.what) {
    case command::job_download:
        set_job(bytes);
        out.changed |= store_ram;
        out.packets.push_back(reply(pass_tag));
        break;
    case command::write:
        // The transfer buffer takes the block before the checksum test, so a rejected block still
        // replaces its contents.
        std::copy(bytes.begin(), bytes.end(), transfer_.begin());
        out.changed |= store_ram;
        // A block that does not add up to its checksum was damaged on the way.
        if (byte_sum(bytes) != checksum)
            out.packets.push_back(reply(fail_tag));
        else
            program_chip_block(start, end, out);
        break;
    case command::secreg_write:
        if (chip* socket = present_chip()) {
            socket->program_secreg(bytes.first(std::min<std::size_t>(bytes.size(), socket->traits().secreg_size)));
            out.changed |= store_chip;
        }
        out.packets.push_back(reply(pass_tag, timing_.register_write() * 3));
        break;
    case command::user_write: {
        if (byte_sum(bytes) != checksum || start >= user_.size()) {
            out.packets.push_back(reply(fail_tag));
            break;
        }
        // A block that runs past the end of user storage is cut, and its write time covers only
        // the bytes kept.
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(bytes.size(), user_.size() - start));
        user_.program(start, bytes.first(n));
        out.changed |= store_user;
        out.packets.push_back(reply(pass_tag, timing_.storage_write(n)));
        break;
    }
    case command::core_write:
    case command::work_write: {
        // No reply follows; a damaged block or a block outside the flash is dropped.
        const bool summed = bytes.size() == block_size || bytes.size() == 2048;
        if ((summed && signed_byte_sum(bytes) != checksum) ||
            !flash_range(start, start + static_cast<std::uint32_t>(bytes.size())))
            break;
        flash_.program(start - flash_base, bytes);
        out.changed |= store_flash;
        break;
    }
    default: break;
    }
    // MCU flash writes add no reply, so nothing is marked for them.
    mark_result(out.packets);
}

}  // namespace vnt::sim
