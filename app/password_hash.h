// A password kept as a salted PBKDF2-HMAC-SHA-256 hash, never as itself:
// "pbkdf2-sha256$<iterations>$<salt>$<digest>" with salt and digest in
// hexadecimal. The count travels with the hash, so a hash made under an
// older count still checks after the count is raised.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vnt::app {

// Slow enough to make guessing a stolen hash costly (about a third of a
// second on a line PC), fast enough for an engineer typing it.
inline constexpr unsigned pbkdf2_iterations = 600'000;

// Nothing when the system gives no random salt or the hash fails.
std::optional<std::string> hash_password(std::string_view password, unsigned iterations = pbkdf2_iterations);

// False for another password and for a text that is not such a hash.
bool password_matches(std::string_view stored, std::string_view password);

}  // namespace vnt::app
