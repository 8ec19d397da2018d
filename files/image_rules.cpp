/*
 * Holds the rules that tie the image buffer to the device: name endings and extensions, the part
 * of UserBuff that is saved, how much of the chip to program, and the flash and security-register
 * checksums, which are also stored in wusb.
 */
#include "files/image_rules.h"

#include <algorithm>
#include <cctype>

#include "core/checksum.h"
#include "core/globals.h"

namespace vnt {

// put_in_buffer sets this to the device's chip size on each successful load.
std::uint32_t DevicebuffSize = 0;

namespace {

constexpr std::uint32_t small_chip_limit = 65536;
constexpr std::uint32_t page_unit = 4096;
constexpr std::uint32_t block_unit = 65536;

std::uint64_t round_up(std::uint64_t n, std::uint64_t unit)
{
    // Rounds up to a multiple of unit, never below one unit: round_up(5000, 4096) is 8192 and
    // round_up(0, 4096) is 4096.
    return std::max<std::uint64_t>((n + unit - 1) / unit * unit, unit);
}

// The last index + 1 of a byte that is not 0xFF, 0 when all are blank.
std::size_t used_length(std::span<const std::uint8_t> bytes)
{
    const auto last = std::find_if(bytes.rbegin(), bytes.rend(), [](std::uint8_t b) { return b != 0xFF; });
    return static_cast<std::size_t>(bytes.rend() - last);
}

}  // namespace

std::span<const std::uint8_t> buffer_range(std::span<const std::uint8_t> buffer, std::uint64_t from,
                                           std::uint64_t length)
{
    // Both ends are clamped to the buffer, so a range starting past its end gives an empty span.
    const std::uint64_t start = std::min<std::uint64_t>(from, buffer.size());
    const std::uint64_t n = std::min<std::uint64_t>(length, buffer.size() - start);
    return buffer.subspan(static_cast<std::size_t>(start), static_cast<std::size_t>(n));
}

bool has_hex_ending(std::string_view name)
{
    constexpr std::string_view ending = ".hex";
    // Only the last four characters are compared, lower-cased, so "A.HEX" matches and "a.hexx"
    // does not.
    return name.size() >= ending.size() &&
           std::equal(ending.begin(), ending.end(), name.end() - ending.size(),
                      [](char want, char got) { return want == std::tolower(static_cast<unsigned char>(got)); });
}

void remember_object_path(const std::string& path)
{
    std::size_t n = std::min(path.size(), obj_path_max_chars);
    // Moves the cut back off UTF-8 continuation bytes (10xxxxxx) so a multi-byte character is not
    // split. The n < path.size() test skips this when the whole path fits.
    while (n > 0 && n < path.size() && (static_cast<unsigned char>(path[n]) & 0xC0) == 0x80) {
        --n;
    }
    ObjfilePath.fill('\0');
    std::copy_n(path.begin(), n, ObjfilePath.begin());
}

std::string FileNameAutoAddBinHex(int kind, std::string name)
{
    const std::size_t n = name.size();
    // A dot fourth or fifth from the end counts as an extension, so "a.bin" and "a.json" are kept
    // and "image" gets ".bin". Names of four characters or fewer always get the ending.
    const bool has_extension = n > 4 && (name[n - 4] == '.' || name[n - 5] == '.');
    if (has_extension) {
        return name;
    }
    if (kind == name_bin) {
        name += ".bin";
    } else if (kind == name_hex) {
        name += ".hex";
    }
    return name;
}

std::uint32_t image_save_length(const wusb_def& job)
{
    // The security registers count toward the saved length only while they are switched on.
    return job.chip_size() + (job.secreg_on() != 0 ? job.secreg_size() : 0);
}

std::span<const std::uint8_t> saved_image()
{
    return std::span<const std::uint8_t>(UserBuff).first(
        std::min<std::size_t>(image_save_length(wusb), UserBuff.size()));
}

std::uint32_t programming_length(std::uint32_t loaded, std::uint32_t device_size, const wusb_def& job,
                                 std::span<const std::uint8_t> image)
{
    // A load reaching into the security registers programs the whole device.
    if (loaded > job.chip_size()) {
        return device_size;
    }
    if (device_size <= small_chip_limit) {
        // On small devices, SPI NOR, a chip of 4 KiB or less, or a full load programs all of it.
        // Otherwise the load is rounded up to 4 KiB, so 5000 bytes give 8192.
        if (job.chip_type() == chip_spi_nor || job.chip_size() <= page_unit || loaded == device_size) {
            return device_size;
        }
        return static_cast<std::uint32_t>(round_up(loaded, page_unit));
    }
    // A large chip is programmed up to the 64 KiB block holding its last used byte.
    const auto main_image = image.first(std::min<std::size_t>(job.chip_size(), image.size()));
    // Goes by content rather than loaded length: a last non-0xFF byte at 0x12345 gives 0x20000,
    // and an all-blank chip still gives one block, 0x10000.
    const std::uint64_t blocks_in_use = round_up(used_length(main_image), block_unit);
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(blocks_in_use, device_size));
}

std::string userDataCheckSum()
{
    const std::uint32_t chip_size = devi.chip_size();
    const std::uint32_t flash = byte_sum(buffer_range(UserBuff, 0, chip_size));
    wusb.set_flash_sum(flash);
    // Only a secreg_on() of 1 sums the security registers. Otherwise the stored security sum is
    // zeroed and the text shows the flash sum alone.
    if (wusb.secreg_on() != 1) {
        wusb.set_secreg_sum(0);
        return image_sum_text(flash, std::nullopt);
    }
    const std::uint32_t security = byte_sum(buffer_range(UserBuff, chip_size, devi.secreg_size()));
    wusb.set_secreg_sum(security);
    return image_sum_text(flash, security);
}

std::string image_sum_text(std::optional<std::uint32_t> flash, std::optional<std::uint32_t> security)
{
    // With no security sum the text is the bare flash checksum, or empty when there is no flash
    // sum either.
    if (!security)
        return flash ? checksum_text(*flash) : std::string();
    const std::string security_part = "<Security Registres: " + checksum_text(*security) + ">";
    return flash ? "<Flash: " + checksum_text(*flash) + "> " + security_part : security_part;
}

}  // namespace vnt
