// The fields of the programmer's answer to the version query.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace vnt {

struct version_reply {
    std::string text;                // identification text, zero-terminated within the 64 bytes
    std::string version;             // characters 6 to 9: digit, dot, two digits
    char edition = 0;                // 'H' updatable with offline storage, 'N' neither, other: not updatable
    std::uint64_t offline_size = 0;  // sum of the two storage size parts
    std::string app_firmware_name;   // loaded application firmware, fill blanks removed
    std::string software_text;       // software identification, fill blanks removed
};

// Reads a 64-byte version reply; a shorter span yields an empty result.
version_reply read_version_reply(std::span<const std::uint8_t> reply);

// Why a reply to the version query holds no version: characters 6 to 9 of
// the identification text are not digit, dot, digit, digit, or byte 3 is no
// edition letter. A refusal or a stray reply to another command is caught so.
enum class version_fault : std::uint8_t { none, no_version_number, no_edition_letter };
version_fault check_version_reply(const version_reply& reply);

// Replaces the fill blanks of a version reply by zero bytes in place
// (offsets 38-53 of the firmware name, 59-63 of the software text), as the
// callers that compare the name in the reply itself do first.
void clear_version_fill(std::span<std::uint8_t> reply);

}  // namespace vnt
