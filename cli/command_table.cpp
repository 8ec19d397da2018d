/*
 * Holds the fixed list of commands, each with its argument syntax, its allowed argument counts and
 * its help line, and looks a command up by its exact name. The table is a static array, so the
 * span and the pointers handed out stay valid for the whole run.
 */
#include "cli/command_table.h"

#include <algorithm>
#include <array>

namespace vnt::cli {

namespace {

// least and most bound how many arguments follow the command: devices takes 0 or 1, and gang takes
// 1 to 4 (the command after it plus up to three arguments). The size 21 equals the number of
// entries listed.
constexpr std::array<command_syntax, 21> commands{{
    {"devices", "[TEXT]", 0, 1, "list devices whose name contains TEXT (no programmer)"},
    {"programmers", "", 0, 0, "list attached programmers: ID, then version or busy"},
    {"info", "", 0, 0, "show the programmer's firmware and offline storage"},
    {"detect", "", 0, 0, "identify the SPI chip in the socket by its ID"},
    {"read", "FILE", 1, 1, "read the chip into FILE (.hex: Intel HEX, -: stdout)"},
    {"erase", "", 0, 0, "erase the chip"},
    {"blank", "", 0, 0, "check that the chip is blank"},
    {"program", "FILE", 1, 1, "program FILE (binary or Intel HEX), then verify it"},
    {"verify", "FILE", 1, 1, "compare every byte FILE covers with the chip"},
    {"auto", "[FILE]", 0, 1, "automatic sequence (erase, blank, program, verify...)"},
    {"read-config", "", 0, 0, "read the status/configuration registers"},
    {"write-config", "[VALUES]", 0, 3, "write up to 3 hex bytes (1C 02 60), else the defaults"},
    {"read-id", "", 0, 0, "read the chip ID and compare it with the database"},
    {"read-pins", "", 0, 0, "test the contact of the socket pins"},
    {"uid", "", 0, 0, "read the chip's unique ID"},
    {"read-secreg", "[FILE]", 0, 1, "read the security registers (save them to FILE)"},
    {"write-secreg", "[FILE]", 0, 1, "write the security registers (from FILE if given)"},
    {"offline-download", "FILE", 1, 1, "store the job and image FILE in the programmer"},
    {"offline-check", "FILE", 1, 1, "compare the programmer's stored image with FILE"},
    {"save-project", "FILE", 1, 1, "save the chip, --image and the settings as a project"},
    {"gang", "COMMAND [ARGUMENT]...", 1, 4, "run a chip command on every programmer at once"},
}};

}  // namespace

std::span<const command_syntax> command_table() { return commands; }

const command_syntax* find_command(std::string_view name)
{
    // The comparison is exact and case-sensitive; this linear search returns the first entry whose
    // name matches.
    const auto found = std::ranges::find(commands, name, &command_syntax::name);
    return found == commands.end() ? nullptr : &*found;
}

}  // namespace vnt::cli
