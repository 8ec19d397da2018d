/*
 * Writes and reads the 39-byte identification block at the start of a firmware image. Magic, name
 * and version sit at fixed offsets.
 */
#include "core/firmware_tag.h"

#include <algorithm>
#include <cstring>

namespace vnt {

namespace {

constexpr std::string_view magic = "VNT561-SIM-FW";
constexpr std::size_t magic_width = 16;
constexpr std::size_t name_offset = 16;
constexpr std::size_t version_offset = 36;

}  // namespace

bool write_firmware_tag(std::span<std::uint8_t> image, const firmware_tag& tag)
{
    // The name must be shorter than its 20-byte field, so at least one zero always ends it. A
    // 19-byte name fits; a 20-byte name is refused.
    if (image.size() < firmware_tag_size || tag.name.size() >= firmware_name_width)
        return false;
    // Clearing the whole block first is what gives the magic and the name their zero padding.
    std::fill_n(image.begin(), firmware_tag_size, std::uint8_t{0});
    std::memcpy(image.data(), magic.data(), magic.size());
    std::memcpy(image.data() + name_offset, tag.name.data(), tag.name.size());
    std::copy(tag.version.begin(), tag.version.end(), image.begin() + version_offset);
    return true;
}

std::optional<firmware_tag> read_firmware_tag(std::span<const std::uint8_t> image)
{
    if (image.size() < firmware_tag_size || std::memcmp(image.data(), magic.data(), magic.size()) != 0 ||
        image[magic.size()] != 0)
        return std::nullopt;
    static_assert(magic.size() < magic_width);
    firmware_tag tag;
    const auto* name = reinterpret_cast<const char*>(image.data() + name_offset);
    // strnlen keeps the read within the 20-byte field even when no zero ends the name.
    tag.name.assign(name, strnlen(name, firmware_name_width));
    std::copy_n(image.begin() + version_offset, 3, tag.version.begin());
    return tag;
}

}  // namespace vnt
