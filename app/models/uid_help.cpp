/*
 * Joins the language's help page onto app_dir and gives nothing when app_dir is empty or the path
 * is not a regular file. Filesystem errors count as missing.
 */
#include "app/models/uid_help.h"

namespace vnt {

std::optional<std::filesystem::path> uid_help_file(const std::filesystem::path& app_dir, bool chinese)
{
    auto path = app_dir / (chinese ? uid_help_cn : uid_help_en);
    std::error_code error;
    if (app_dir.empty() || !std::filesystem::is_regular_file(path, error))
        return std::nullopt;
    return path;
}

}  // namespace vnt
