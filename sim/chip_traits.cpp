/*
 * Builds chip_traits from either a parameter string or a device database record. Both paths set
 * family and size first and apply the family defaults for page, spare, block and ECC. They then
 * lay explicit or record values over those defaults, derive the 0x90 and unique IDs where none is
 * given, and finish with geometry_valid. Parameter errors come back as text naming the item;
 * record errors come back as an empty optional.
 */
#include "sim/chip_traits.h"

#include <algorithm>
#include <cstring>

#include "sim/text_parse.h"

namespace vnt::sim {

namespace {

std::optional<chip_family> family_from_word(std::string_view word)
{
    // Case-insensitive; 'mw' and 'microwire' name the same family.
    const std::string w = lower(word);
    if (w == "nor")
        return chip_family::spi_nor;
    if (w == "nand")
        return chip_family::spi_nand;
    if (w == "i2c")
        return chip_family::i2c_eeprom;
    if (w == "mw" || w == "microwire")
        return chip_family::microwire_eeprom;
    return std::nullopt;
}

// A stable 16-byte unique ID derived from the chip name (FNV-1a, twice).
std::array<std::uint8_t, 16> uid_from_name(std::string_view name)
{
    std::array<std::uint8_t, 16> uid{};
    // FNV-1a 64-bit offset basis and prime. For each output byte the name is hashed again, then
    // the byte index, and bits 24-31 of the running hash become that byte, so every byte depends
    // on all earlier rounds.
    std::uint64_t h = 0xCBF29CE484222325ULL;
    for (std::size_t i = 0; i < uid.size(); ++i) {
        for (char c : name) {
            h ^= static_cast<unsigned char>(c);
            h *= 0x100000001B3ULL;
        }
        h ^= i;
        h *= 0x100000001B3ULL;
        uid[i] = static_cast<std::uint8_t>(h >> 24);
    }
    return uid;
}

void apply_family_defaults(chip_traits& traits)
{
    switch (traits.family) {
    case chip_family::spi_nor: traits.page_size = 256; break;
    case chip_family::spi_nand:
        traits.page_size = 2048;
        traits.spare_size = 64;
        traits.block_size = 131072;
        traits.ecc_bits = 4;
        break;
    case chip_family::i2c_eeprom:
        // The I2C write page grows with capacity. Up to 256 bytes gives 8, up to 2 KiB 16, up to
        // 32 KiB 64, and larger 256; e.g. size 4096 gives 64.
        traits.page_size = traits.size <= 256 ? 8 : traits.size <= 2048 ? 16 : traits.size <= 32768 ? 64 : 256;
        break;
    case chip_family::microwire_eeprom: traits.page_size = 2; break;
    }
    // EEPROM families have no ID, so both IDs are set to no_id, overriding any id given.
    if (!traits.has_id()) {
        traits.id_9f = no_id;
        traits.id_90 = no_id;
    }
}

bool geometry_valid(const chip_traits& traits)
{
    // Rejects zero size or page, more than three registers, or a security register over 8 KiB. For
    // NAND the block must be a whole number of pages and the chip a whole number of blocks.
    if (traits.size == 0 || traits.registers > 3 || traits.secreg_size > 8192 || traits.page_size == 0)
        return false;
    if (traits.family == chip_family::spi_nand)
        return traits.block_size >= traits.page_size && traits.block_size % traits.page_size == 0 &&
               traits.size % traits.block_size == 0;
    return true;
}

}  // namespace

std::uint32_t derived_id_90(std::uint32_t id_9f)
{
    // E.g. 0xEF4017 gives maker 0xEF and capacity 0x17, so the result is 0xEF1600. A capacity byte
    // of 0 wraps to 0xFF through the mask.
    const std::uint32_t maker = (id_9f >> 16) & 0xFF;
    const std::uint32_t capacity = id_9f & 0xFF;
    return (maker << 16) | (((capacity - 1) & 0xFF) << 8);
}

std::variant<chip_traits, std::string> parse_chip_params(std::string_view text)
{
    // Without a colon the whole text is the family word and there are no items.
    const std::size_t colon = text.find(':');
    const auto family = family_from_word(trim(text.substr(0, colon)));
    if (!family)
        return "unknown chip family in '" + std::string(text) + "' (nor, nand, i2c or mw)";
    chip_traits traits;
    traits.family = *family;
    // The name is the whole trimmed parameter text; it also seeds the default unique ID.
    traits.name = std::string(trim(text));
    // These are held aside because the family defaults applied after the loop would otherwise
    // overwrite them.
    std::optional<std::uint32_t> page, spare, block, ecc, id90;
    std::optional<std::array<std::uint8_t, 16>> uid;
    const auto items =
        colon == std::string_view::npos ? std::vector<std::string_view>{} : split(text.substr(colon + 1), ',');
    for (std::string_view item : items) {
        const auto [key, value] = split_key_value(item);
        const std::string k = lower(key);
        const auto size_value = parse_size(value);
        // Size values beyond 32 bits fail this test, and the item is reported as bad rather than
        // truncated.
        const auto fits32 = size_value && *size_value <= UINT32_MAX;
        const auto bad = [&] { return "bad chip parameter '" + std::string(item) + "'"; };
        // An unknown key, or a known key with an unusable value, ends parsing with an error naming
        // that item. A key given twice keeps its last value.
        if (k == "size" && fits32)
            traits.size = static_cast<std::uint32_t>(*size_value);
        else if ((k == "id" || k == "id90") && parse_hex(value) && *parse_hex(value) <= 0xFFFFFF)
            (k == "id" ? traits.id_9f : id90.emplace()) = static_cast<std::uint32_t>(*parse_hex(value));
        else if (k == "regs" && size_value && *size_value <= 3)
            traits.registers = static_cast<std::uint8_t>(*size_value);
        else if (k == "cfg" && parse_hex_bytes(value) && parse_hex_bytes(value)->size() <= 3) {
            const auto bytes = *parse_hex_bytes(value);
            // cfg may give fewer than three bytes; the rest keep their zero default.
            std::copy(bytes.begin(), bytes.end(), traits.register_defaults.begin());
        } else if (k == "layout" && find_protect_layout(value) != nullptr)
            traits.protection = find_protect_layout(value);
        else if (k == "secreg" && fits32)
            traits.secreg_size = static_cast<std::uint32_t>(*size_value);
        else if (k == "pins" && size_value && (*size_value == 8 || *size_value == 16))
            traits.pins = static_cast<std::uint8_t>(*size_value);
        else if (k == "page" && fits32)
            page = static_cast<std::uint32_t>(*size_value);
        else if (k == "spare" && fits32)
            spare = static_cast<std::uint32_t>(*size_value);
        else if (k == "block" && fits32)
            block = static_cast<std::uint32_t>(*size_value);
        else if (k == "ecc" && *family == chip_family::spi_nand && size_value && *size_value <= 64)
            ecc = static_cast<std::uint32_t>(*size_value);
        else if (k == "uid" && parse_hex_bytes(value) && parse_hex_bytes(value)->size() == 16) {
            const auto bytes = *parse_hex_bytes(value);
            uid.emplace();
            std::copy(bytes.begin(), bytes.end(), uid->begin());
        } else
            return bad();
    }
    // Defaults must come before the held-aside values so that those win. size has to be set by now
    // because the I2C page depends on it.
    apply_family_defaults(traits);
    // An id90 item overrides the ID derived from id. For EEPROMs both IDs stay no_id even when
    // given.
    if (traits.has_id())
        traits.id_90 = id90.value_or(derived_id_90(traits.id_9f));
    traits.page_size = page.value_or(traits.page_size);
    traits.spare_size = spare.value_or(traits.spare_size);
    traits.block_size = block.value_or(traits.block_size);
    traits.ecc_bits = ecc.value_or(traits.ecc_bits);
    traits.uid = uid.value_or(uid_from_name(traits.name));
    if (!geometry_valid(traits))
        return "inconsistent chip parameters in '" + std::string(text) + "'";
    return traits;
}

std::optional<chip_traits> chip_from_record(const device_def& record)
{
    const auto type = record.chip_type();
    // Types 1 to 4 match the chip_family values, so the cast below is only reached with a valid
    // family.
    if (type < 1 || type > 4 || record.chip_size() == 0)
        return std::nullopt;
    chip_traits traits;
    const auto name = record.name();
    // The name field need not be zero-terminated; strnlen stops at the field width.
    traits.name.assign(reinterpret_cast<const char*>(name.data()),
                       strnlen(reinterpret_cast<const char*>(name.data()), name.size()));
    traits.family = static_cast<chip_family>(type);
    traits.size = record.chip_size();
    apply_family_defaults(traits);
    // A NAND record with page size 0 keeps the family default geometry.
    if (traits.family == chip_family::spi_nand && record.nand_page_size() != 0) {
        traits.page_size = record.nand_page_size();
        traits.spare_size = record.nand_spare_size();
        traits.block_size = record.nand_block_size();
    }
    if (traits.has_id()) {
        // A record known by its 9Fh ID also gets the derived 0x90 ID. A record known by another
        // command gets only id_90, and id_9f stays no_id.
        if (record.id_cmd() == 0x9F) {
            traits.id_9f = record.chip_id();
            traits.id_90 = derived_id_90(traits.id_9f);
        } else {
            traits.id_90 = record.chip_id();
        }
    }
    // Capped at 3, the size of register_defaults.
    traits.registers = std::min<std::uint8_t>(record.config_count(), 3);
    const auto defaults = record.cfg_default();
    std::copy(defaults.begin(), defaults.end(), traits.register_defaults.begin());
    // Capped at 8 KiB, the largest size geometry_valid accepts.
    traits.secreg_size = record.has_secreg() != 0 ? std::min<std::uint32_t>(record.secreg_size(), 8192) : 0;
    // Any pin count other than 16 becomes 8.
    traits.pins = record.pin_count() == 16 ? 16 : 8;
    traits.uid = uid_from_name(traits.name);
    if (traits.family == chip_family::spi_nor)
        traits.protection = protect_layout_of(record);
    if (!geometry_valid(traits))
        return std::nullopt;
    return traits;
}

}  // namespace vnt::sim
