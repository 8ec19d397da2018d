/*
 * Keeps one temporary folder per process for files that fuzz targets hand over by path. The folder
 * is created on first use and removed when statics are destroyed.
 */
#include "fuzz/support/scratch_files.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>

#include "fuzz/support/fuzz_check.h"

namespace vnt::fuzz {
namespace {

std::filesystem::path make_scratch_dir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "vnt-fuzz-XXXXXX").string();
    // mkdtemp replaces the XXXXXX inside pattern's own buffer, so the returned string names the
    // folder it created.
    require(::mkdtemp(pattern.data()) != nullptr, "the scratch folder can be made");
    return pattern;
}

struct scratch_folder {
    std::filesystem::path path = make_scratch_dir();
    ~scratch_folder()
    {
        std::error_code ignored;
        // The error_code overload keeps a failed removal from throwing during exit.
        std::filesystem::remove_all(path, ignored);
    }
};

}  // namespace

const std::filesystem::path& scratch_dir()
{
    static const scratch_folder folder;
    return folder.path;
}

std::filesystem::path write_scratch_file(std::string_view relative, std::span<const std::uint8_t> bytes)
{
    const std::filesystem::path path = scratch_dir() / relative;
    // Folders for nested relative names are made first; an existing file of the same name is
    // overwritten.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    file.close();
    require(static_cast<bool>(file), "the scratch file can be written");
    return path;
}

}  // namespace vnt::fuzz
