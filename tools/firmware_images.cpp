/*
 * Builds Main.core and one application image per chip family. Each image is filled with
 * name-seeded pseudo-random bytes and stamped with a firmware tag holding its name and the shipped
 * version. Main.core additionally gets version digits at a fixed offset.
 */
#include "tools/firmware_images.h"

#include <cassert>

#include "core/firmware_tag.h"
#include "tools/chip_families.h"

namespace vnt {

namespace {

// xorshift32 seeded from the image name, so that every image differs and
// every build produces the same bytes.
void fill_deterministic(std::vector<std::uint8_t>& image, std::string_view name)
{
    // An FNV-1a hash of the name becomes the xorshift state; each step keeps only the top byte of
    // the state.
    std::uint32_t state = 2166136261u;
    for (const char c : name)
        state = (state ^ static_cast<std::uint8_t>(c)) * 16777619u;
    for (auto& byte : image) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        byte = static_cast<std::uint8_t>(state >> 24);
    }
}

firmware_image make_image(std::string_view name, std::size_t size)
{
    firmware_image image{std::string(name), std::vector<std::uint8_t>(size)};
    fill_deterministic(image.bytes, name);
    [[maybe_unused]] const bool tagged =
        write_firmware_tag(image.bytes, firmware_tag{std::string(name), shipped_firmware_version});
    assert(tagged);
    return image;
}

}  // namespace

std::vector<firmware_image> build_firmware_images()
{
    std::vector<firmware_image> images;
    auto core = make_image(main_core_name, main_core_size);
    // The digits are stored reversed from shipped_firmware_version (units, tens, hundreds), so
    // 1.30 becomes bytes 0, 3, 1. They are written after the tag, over the filler.
    core.bytes[main_core_version_offset] = shipped_firmware_version[2];
    core.bytes[main_core_version_offset + 1] = shipped_firmware_version[1];
    core.bytes[main_core_version_offset + 2] = shipped_firmware_version[0];
    images.push_back(std::move(core));
    for (const auto& family : chip_families)
        images.push_back(make_image(family.app_file, app_image_size));
    return images;
}

}  // namespace vnt
