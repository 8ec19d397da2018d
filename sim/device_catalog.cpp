/*
 * Turns the chip text given to the simulator into chip traits. resolve_chip sends any text
 * containing a colon to parse_chip_params. Other text is looked up by name in the device database
 * file under the application folder. find_chip_in_database scans that file record by record from
 * the table offset in its header.
 */
#include "sim/device_catalog.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "core/device_text.h"
#include "sim/text_parse.h"

namespace vnt::sim {

std::optional<chip_traits> find_chip_in_database(std::span<const std::uint8_t> database, std::string_view name)
{
    fhead_def head;
    if (database.size() < sizeof(head))
        return std::nullopt;
    head.assign(database.first(sizeof(head)));
    const std::string wanted = lower(trim(name));
    const std::uint64_t table = head.device_table();
    // A record that would run past the end of the data ends the search instead of being read in
    // part.
    for (std::uint64_t i = 0; i < head.device_count(); ++i) {
        const std::uint64_t offset = table + i * sizeof(device_def);
        if (offset + sizeof(device_def) > database.size())
            break;
        device_def record;
        record.assign(database.subspan(static_cast<std::size_t>(offset), sizeof(device_def)));
        const auto field = record.name();
        const std::string full(reinterpret_cast<const char*>(field.data()),
                               strnlen(reinterpret_cast<const char*>(field.data()), field.size()));
        // Matches the record name or its type name case-insensitively against the trimmed name.
        // The first match wins; if chip_from_record rejects it, the result is empty and no later
        // record is tried.
        if (lower(full) == wanted || lower(ret_Type_name(record)) == wanted)
            return chip_from_record(record);
    }
    return std::nullopt;
}

std::filesystem::path database_path(const std::filesystem::path& app_dir) { return app_dir / "device" / "vanto32.dev"; }

std::variant<chip_traits, std::string> resolve_chip(std::string_view text, const std::filesystem::path& app_dir)
{
    text = trim(text);
    if (text.find(':') != std::string_view::npos)
        return parse_chip_params(text);
    std::ifstream file(database_path(app_dir), std::ios::binary);
    if (!file)
        return "no chip named '" + std::string(text) + "': device database " + database_path(app_dir).string() +
               " cannot be read";
    // The whole file is read into memory before the search.
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (auto traits = find_chip_in_database(bytes, text))
        return *traits;
    return "no chip named '" + std::string(text) + "' in the device database";
}

}  // namespace vnt::sim
