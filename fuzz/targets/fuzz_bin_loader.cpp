// The binary image load with its length rules. The first input bytes choose
// the chip (a power-of-two size up to 256 KiB, the interface type and the
// security area); the rest is the file, loaded whole or refused unchanged.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/checksum.h"
#include "core/globals.h"
#include "files/hex_reader.h"
#include "files/image_commands.h"
#include "files/image_rules.h"
#include "fuzz/support/fuzz_check.h"
#include "fuzz/support/scratch_files.h"

namespace {

// Option bytes at the start of each input: size shift, interface type, security area in units of
// 32 bytes, and the security flag.
constexpr std::size_t chip_bytes = 4;
// Sizes therefore range from 1 << 0 = 1 byte up to 1 << 18 = 262144 bytes.
constexpr unsigned max_size_shift = 18;

void select_chip(std::span<const std::uint8_t, chip_bytes> choice)
{
    // Taking the byte modulo 19 keeps the shift in 0 to 18; for example 20 gives 1 << 1 = 2 bytes
    // and 15 gives 32768.
    const std::uint32_t size = std::uint32_t{1} << (choice[0] % (max_size_shift + 1));
    const std::uint8_t type = static_cast<std::uint8_t>(choice[1] % 6);
    // Up to 255 × 32 = 8160 security bytes.
    const std::uint32_t secreg = std::uint32_t{choice[2]} * 32;
    // devi and wusb get the same values, so the chip record and the job block agree during the
    // load.
    vnt::devi.set_chip_size(size);
    vnt::devi.set_chip_type(type);
    vnt::devi.set_secreg_size(secreg);
    vnt::wusb.set_chip_size(size);
    vnt::wusb.set_chip_type(type);
    vnt::wusb.set_secreg_size(secreg);
    // Only the low bit of the flag byte counts.
    vnt::wusb.set_secreg_on(choice[3] & 1);
}

// One past the last byte that is not 0xFF.
std::size_t used_length(std::span<const std::uint8_t> bytes)
{
    // Searches from the end. For {01, FF, FF} it stops at 01 and gives 1; an all-0xFF or empty
    // span gives 0.
    const auto last = std::find_if(bytes.rbegin(), bytes.rend(), [](std::uint8_t b) { return b != 0xFF; });
    return static_cast<std::size_t>(bytes.rend() - last);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using vnt::fuzz::require;
    // Too short to carry the option bytes, so there is nothing to test.
    if (size < chip_bytes) {
        return 0;
    }
    select_chip(std::span<const std::uint8_t, chip_bytes>(data, chip_bytes));
    const std::span<const std::uint8_t> file(data + chip_bytes, size - chip_bytes);
    if (vnt::starts_with_hex_record({reinterpret_cast<const char*>(file.data()), file.size()})) {
        return 0;  // read as Intel HEX whatever the filter: the HEX reader's target covers it
    }
    const auto path = vnt::fuzz::write_scratch_file("image.bin", file);

    const std::uint32_t chip = vnt::devi.chip_size();
    // A file may fill the chip plus its security area; for example, shift 18 with 24 security
    // units allows 262144 + 768 bytes.
    const std::size_t capacity = std::size_t{chip} + vnt::devi.secreg_size();
    const auto buffer = std::span<const std::uint8_t>(vnt::UserBuff);
    // These snapshots, taken before the load, let the code check that a refused file leaves both
    // the buffer and the job untouched.
    const std::vector<std::uint8_t> image_before(buffer.begin(),
                                                 buffer.begin() + static_cast<std::ptrdiff_t>(capacity));
    const std::vector<std::uint8_t> job_before(vnt::wusb.bytes().begin(), vnt::wusb.bytes().end());

    const vnt::image_load_result r = vnt::OpenfileBinHex(path, vnt::filter_bin);

    // Expected outcome: an empty file or one larger than capacity is refused, and any other file
    // is loaded in full.
    const bool fits = !file.empty() && file.size() <= capacity;
    require(r.loaded == fits && (!fits || r.length == file.size()), "a file that fits is loaded whole, no other");
    if (!r.loaded) {
        require(std::equal(image_before.begin(), image_before.end(), buffer.begin()) &&
                    std::ranges::equal(job_before, vnt::wusb.bytes()),
                "a refused file changes neither the image nor the job");
        return 0;
    }
    require(std::equal(file.begin(), file.end(), buffer.begin()), "the buffer holds the file");
    // Only the bytes between the file's end and the chip size must be blank; security-area bytes
    // are not checked here.
    if (file.size() < chip) {
        require(std::all_of(buffer.begin() + static_cast<std::ptrdiff_t>(file.size()), buffer.begin() + chip,
                            [](std::uint8_t b) { return b == 0xFF; }),
                "the chip's bytes past the file are blank");
    }
    const std::uint32_t programmed = vnt::wusb.prog_len();
    require(programmed <= chip, "the programming length stays within the chip");
    // prog_len must reach at least one past the last non-0xFF byte of the chip part, so trailing
    // blank bytes may be left out of programming.
    require(programmed >= used_length(buffer.first(chip)), "every loaded byte of the chip is programmed");
    require(r.file_sum_text == vnt::checksum_text(vnt::byte_sum(file)), "the file checksum covers the file");
    return 0;
}
