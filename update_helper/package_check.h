// The checks a software-update package passes before it is installed: a
// Debian package carrying a detached Ed25519 signature made with our signing
// key. The window checks the download with them before it asks for the
// administrator's password; the privileged update helper checks its own
// root-owned copy again before anything installs it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace vnt {

// Where the public half of the signing key lies in the installed data tree.
inline constexpr char update_key_relative[] = "update/vnt561-update-key.pem";
// The largest package either of them takes.
inline constexpr std::uintmax_t package_max_bytes = std::uintmax_t{256} << 20;
// An Ed25519 signature is 64 raw bytes.
inline constexpr std::size_t signature_size = 64;

// Why the package must not be installed; empty when its signature (the 64
// raw bytes of an Ed25519 signature over the whole file) verifies with the
// PEM public key and the file is a Debian package.
std::string package_problem(const std::filesystem::path& package, const std::filesystem::path& signature,
                            const std::filesystem::path& public_key);

}  // namespace vnt
