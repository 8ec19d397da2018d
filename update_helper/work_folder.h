// The update helper's own copy of what it installs: a fresh folder that only
// the helper's user (root, under pkexec) can write, below a base folder of
// that user's alone, removed with everything in it when the helper ends.
// What lies there cannot be changed by the user who asked for the update,
// so what was checked is what is installed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace vnt {

class work_folder {
public:
    // Makes the base folder (mode 0700) when it is missing; a base that is a
    // symbolic link, belongs to another user or others can write is refused.
    explicit work_folder(const std::filesystem::path& base);
    ~work_folder();
    work_folder(const work_folder&) = delete;
    work_folder& operator=(const work_folder&) = delete;

    // Why there is no folder; empty when there is.
    const std::string& problem() const { return problem_; }
    const std::filesystem::path& path() const { return path_; }

    // Copies the regular file `source` (at most `max_bytes`) in as `name`;
    // why it could not, or empty.
    std::string copy_in(const std::filesystem::path& source, std::string_view name, std::uintmax_t max_bytes) const;

private:
    std::filesystem::path path_;
    std::string problem_;
};

}  // namespace vnt
