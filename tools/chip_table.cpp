/*
 * Reads the chip CSV. The header maps column names to indexes, and each later line is split and
 * passed through a fixed sequence of field readers. A row_reader gives those readers the fields
 * and adds messages that carry the row's location. A row is kept only when no reader added an
 * error, and every reader runs so that all problems of a row are reported. A final cross-row check
 * then refuses IDs shared by chips of different sizes.
 */
#include "tools/chip_table.h"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>
#include <map>
#include <set>
#include <tuple>

#include "core/chip_id.h"
#include "core/wusb.h"
#include "tools/chip_families.h"
#include "tools/text_fields.h"

namespace vnt {

// "PART [PACKAGE]", or just the part when the package is empty.
std::string chip_row::device_name() const { return package.empty() ? part : part + " [" + package + "]"; }

std::string chip_row::where() const { return "line " + std::to_string(line) + " (" + maker + " " + part + ")"; }

namespace {

// Each of these must appear in the header; their order is free and extra columns are allowed.
constexpr std::array<std::string_view, 16> required_columns{
    "manufacturer", "name",           "package",     "family",    "jedec_id",   "id_cmd",
    "size_bytes",   "voltage_tenths", "pins",        "page_size", "spare_size", "block_size",
    "status_regs",  "has_secreg",     "secreg_size", "reg_layout"};

// Tenths of a volt: 33 is 3.3 V.
constexpr std::array<std::uint32_t, 10> voltage_codes{15, 18, 20, 25, 30, 33, 35, 40, 45, 50};

// IDs that the programmer reports when it could not read one.
constexpr std::uint32_t id_not_read = 0xFFFFFE;
// Neither value is accepted as a chip ID.
constexpr std::uint32_t id_floating = 0xFFFFFF;

bool printable(std::string_view text)
{
    // ASCII 0x20 to 0x7E only; empty text passes.
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= ' ' && c <= '~'; });
}

// Device names are searched upper-cased and cut at "[" for the type name.
bool valid_device_text(std::string_view text)
{
    // Refuses lower-case letters and brackets; empty text passes, which allows an empty package.
    return printable(text) && std::none_of(text.begin(), text.end(),
                                           [](char c) { return (c >= 'a' && c <= 'z') || c == '[' || c == ']'; });
}

class row_reader {
public:
    row_reader(const std::map<std::string_view, std::size_t>& columns, const std::vector<std::string_view>& fields,
               chip_row& row, std::vector<std::string>& errors)
        : columns_(columns), fields_(fields), row_(row), errors_(errors)
    {
    }

    // at() would throw for a column missing from the header; every name read here is a required
    // column, checked before any row is read.
    std::string_view text(std::string_view column) const { return fields_[columns_.at(column)]; }

    // where() uses maker and part, so these are filled in before a reader is built.
    void refuse(const std::string& what) { errors_.push_back(row_.where() + ": " + what); }

    std::optional<std::uint32_t> decimal(std::string_view column)
    {
        auto value = parse_decimal(text(column));
        if (!value)
            refuse(std::string(column) + " '" + std::string(text(column)) + "' is not a number");
        return value;
    }

private:
    const std::map<std::string_view, std::size_t>& columns_;
    const std::vector<std::string_view>& fields_;
    chip_row& row_;
    std::vector<std::string>& errors_;
};

void read_identity(row_reader& in, chip_row& row)
{
    if (row.maker.empty() || row.maker.size() > max_maker_name || !printable(row.maker))
        in.refuse("manufacturer name must be 1 to " + std::to_string(max_maker_name) + " printable characters");
    if (row.part.empty() || !valid_device_text(row.part) || !valid_device_text(row.package))
        in.refuse("name and package must be upper-case printable text without brackets");
    // The length includes " [" and "]": a 10-character part with a 4-character package is 17.
    if (row.device_name().size() > max_device_name)
        in.refuse("name with package '" + row.device_name() + "' is longer than " + std::to_string(max_device_name) +
                  " characters");
}

void read_family_and_id(row_reader& in, chip_row& row)
{
    const auto family = parse_decimal(in.text("family"));
    // The family must be a byte naming a known family. On failure the ID checks are skipped, and
    // the row is already refused.
    if (!family || *family > 0xFF || !find_chip_family(static_cast<std::uint8_t>(*family))) {
        in.refuse("unknown family '" + std::string(in.text("family")) + "'");
        return;
    }
    row.chip_type = static_cast<std::uint8_t>(*family);

    const auto id_text = in.text("jedec_id");
    const auto cmd_text = in.text("id_cmd");
    // Only families 1 and 2 answer an ID command.
    if (!family_has_id(row.chip_type)) {
        if (!id_text.empty() || !cmd_text.empty())
            in.refuse("an EEPROM has no chip ID; jedec_id and id_cmd must be empty");
        return;
    }
    const auto id = parse_hex(id_text);
    // Exactly six characters are required, so "EF4018" passes. Zero and the two no-read values are
    // refused.
    if (id_text.size() != 6 || !id || *id == 0 || *id == id_not_read || *id == id_floating)
        in.refuse("bad chip ID '" + std::string(id_text) + "' (six hex digits expected)");
    else
        row.chip_id = *id;
    // Matched as exact text, so "9f" is refused.
    if (cmd_text == "9F")
        row.id_cmd = 0x9F;
    else if (cmd_text == "90")
        row.id_cmd = 0x90;
    else
        in.refuse("ID command '" + std::string(cmd_text) + "' is neither 9F nor 90");
}

// The programmer drives SPI NAND pages of 2048 or 4096 bytes, and the job
// block numbers the erase blocks in 16 bits.
void read_nand_geometry(row_reader& in, chip_row& row)
{
    const auto page = in.decimal("page_size");
    const auto spare = in.decimal("spare_size");
    const auto block = in.decimal("block_size");
    // decimal has already reported a bad field, so stop without extra messages.
    if (!page || !spare || !block)
        return;
    if (*page != 2048 && *page != 4096)
        return in.refuse("NAND page size " + std::to_string(*page) + " is neither 2048 nor 4096");
    if (*spare == 0 || *spare >= *page)
        return in.refuse("NAND spare size " + std::to_string(*spare) + " must be 1 to a page");
    // Example: 128 MiB with 131072-byte blocks is 1024 blocks and passes, while a 512 MiB chip
    // with 2048-byte blocks is 262144 blocks and is refused.
    if (*block < *page || !std::has_single_bit(*block) || row.size % *block != 0 ||
        row.size / *block > std::numeric_limits<std::uint16_t>::max())
        return in.refuse("NAND block size " + std::to_string(*block) +
                         " must be a power of two of whole pages that divides the chip into at most 65535 blocks");
    row.nand_page = static_cast<std::uint16_t>(*page);
    row.nand_spare = static_cast<std::uint16_t>(*spare);
    row.nand_block = *block;
}

void read_geometry(row_reader& in, chip_row& row)
{
    if (const auto size = in.decimal("size_bytes")) {
        row.size = *size;
        // The size is stored even when refused; the row is dropped later anyway because an error
        // was added. NAND geometry is checked only for a valid size.
        if (*size == 0 || !std::has_single_bit(*size))
            in.refuse("size " + std::to_string(*size) + " is not a power of two");
        else if (*size > max_chip_size)
            in.refuse("size " + std::to_string(*size) + " is larger than the image buffer (" +
                      std::to_string(max_chip_size) + " bytes)");
        else if (row.chip_type == chip_spi_nand)
            read_nand_geometry(in, row);
    }
    if (const auto volt = in.decimal("voltage_tenths")) {
        if (std::find(voltage_codes.begin(), voltage_codes.end(), *volt) == voltage_codes.end())
            in.refuse("voltage code " + std::to_string(*volt) + " is not one the programmer supplies");
        // Stored even when refused, like pins below. Any error drops the row, so an out-of-range
        // cast is never kept.
        row.volt = static_cast<std::uint8_t>(*volt);
    }
    if (const auto pins = in.decimal("pins")) {
        if (*pins != 8 && *pins != 16)
            in.refuse("pin count " + std::to_string(*pins) + " is neither 8 nor 16");
        row.pins = static_cast<std::uint8_t>(*pins);
    }
}

void read_registers(row_reader& in, chip_row& row)
{
    // An empty field leaves status_regs unset. A value above 3 is refused and stored clamped.
    if (!in.text("status_regs").empty()) {
        if (const auto regs = in.decimal("status_regs")) {
            if (*regs > 3)
                in.refuse("status register count " + std::to_string(*regs) + " is above 3");
            row.status_regs = static_cast<std::uint8_t>(std::min<std::uint32_t>(*regs, 3));
        }
    }
    const auto secreg = in.text("has_secreg");
    // Empty text is accepted and means no security register.
    if (secreg != "0" && secreg != "1" && !secreg.empty())
        in.refuse("has_secreg '" + std::string(secreg) + "' is neither 0 nor 1");
    row.has_secreg = secreg == "1";
    // An empty field leaves 0, meaning not known.
    if (!in.text("secreg_size").empty())
        if (const auto size = in.decimal("secreg_size"))
            row.secreg_size = *size;
    // Copied as is; it is not checked against the layouts here.
    row.reg_layout = std::string(in.text("reg_layout"));
}

// Chips the ID check cannot tell apart must have one size, or selecting the
// wrong one of them reads or writes the chip with another chip's size.
void refuse_ids_of_two_sizes(chip_table& table)
{
    // Rows are grouped by family, ID command and the ID's top two bytes (the shift drops the
    // lowest byte). Rows without an ID are skipped.
    std::map<std::tuple<std::uint8_t, std::uint8_t, std::uint32_t>, std::vector<const chip_row*>> by_first_bytes;
    for (const auto& row : table.rows)
        if (row.chip_id != 0)
            by_first_bytes[{row.chip_type, row.id_cmd, row.chip_id >> 8}].push_back(&row);
    for (const auto& [key, rows] : by_first_bytes)
        for (std::size_t i = 1; i < rows.size(); ++i)
            for (std::size_t j = 0; j < i; ++j) {
                const chip_row& a = *rows[j];
                const chip_row& b = *rows[i];
                // Both argument orders are tried.
                const bool alike = chip_id_matches(a.chip_type, a.chip_id, b.chip_id) ||
                                   chip_id_matches(b.chip_type, b.chip_id, a.chip_id);
                if (alike && a.size != b.size) {
                    table.errors.push_back(b.where() + ": its ID also identifies " + a.maker + " " + a.part +
                                           ", a chip of another size");
                    // Stops at the first conflict, so each row gets at most one such message.
                    break;
                }
            }
}

}  // namespace

chip_table read_chip_table(std::string_view csv_text)
{
    chip_table table;
    const auto lines = split_lines(csv_text);
    if (lines.empty()) {
        table.errors.push_back("the chip table is empty");
        return table;
    }
    const auto header = split_fields(lines[0], ',');
    std::map<std::string_view, std::size_t> columns;
    // If a header name repeats, the later column wins.
    for (std::size_t i = 0; i < header.size(); ++i)
        columns[header[i]] = i;
    for (const auto column : required_columns)
        if (!columns.contains(column))
            table.errors.push_back("the chip table has no column '" + std::string(column) + "'");
    // Missing columns stop the read before any row.
    if (!table.errors.empty())
        return table;

    std::set<std::pair<std::string, std::string>> names;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (lines[i].empty())
            continue;
        const auto fields = split_fields(lines[i], ',');
        chip_row row;
        row.line = i + 1;
        // A wrong field count is reported by line number only, because maker and part are not read
        // yet.
        if (fields.size() != header.size()) {
            table.errors.push_back("line " + std::to_string(row.line) + ": " + std::to_string(fields.size()) +
                                   " fields where the header has " + std::to_string(header.size()));
            continue;
        }
        row.maker = std::string(fields[columns.at("manufacturer")]);
        row.part = std::string(fields[columns.at("name")]);
        row.package = std::string(fields[columns.at("package")]);

        // Compared after all readers to decide whether the row is kept.
        const auto errors_before = table.errors.size();
        row_reader in(columns, fields, row, table.errors);
        read_identity(in, row);
        read_family_and_id(in, row);
        read_geometry(in, row);
        read_registers(in, row);
        // Keyed by maker and device name. Refused rows are inserted too, so a later row that
        // repeats a refused row's name is also refused.
        if (!names.insert({row.maker, row.device_name()}).second)
            in.refuse("duplicate name '" + row.device_name() + "' under " + row.maker);
        if (table.errors.size() == errors_before)
            table.rows.push_back(std::move(row));
    }
    // Runs over accepted rows only, after every line is read.
    refuse_ids_of_two_sizes(table);
    return table;
}

}  // namespace vnt
