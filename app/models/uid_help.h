// The help page of the UID encryption window, one per language, in the
// help folder of the data tree.
#pragma once

#include <filesystem>
#include <optional>

namespace vnt {

inline constexpr char uid_help_en[] = "help/uid_encryption_en.html";
inline constexpr char uid_help_cn[] = "help/uid_encryption_cn.html";

// The page of the language; nothing when it is missing.
std::optional<std::filesystem::path> uid_help_file(const std::filesystem::path& app_dir, bool chinese);

}  // namespace vnt
