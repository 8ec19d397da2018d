/*
 * Creates a target's corpus folder, writes prefixed seeds into it, and reads whole files back as
 * bytes.
 */
#include "fuzz/seeds/seed_folder.h"

#include <fstream>
#include <iterator>

#include "fuzz/support/fuzz_check.h"

namespace vnt::fuzz {

seed_folder::seed_folder(const std::filesystem::path& root, std::string_view target) : dir_(root / target)
{
    std::filesystem::create_directories(dir_);
}

void seed_folder::add(std::string_view name, std::span<const std::uint8_t> prefix,
                      std::span<const std::uint8_t> body) const
{
    // trunc replaces any seed already saved under the same name. The stream is checked after
    // close, so a failed write or flush aborts.
    std::ofstream file(dir_ / name, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(prefix.data()), static_cast<std::streamsize>(prefix.size()));
    file.write(reinterpret_cast<const char*>(body.data()), static_cast<std::streamsize>(body.size()));
    file.close();
    require(static_cast<bool>(file), "a seed can be written");
}

std::vector<std::uint8_t> read_file(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    require(static_cast<bool>(file), "a file of the data tree can be read");
    // Binary mode keeps every byte, carriage returns included, and the iterator pair reads to end
    // of file; an empty file gives an empty vector.
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace vnt::fuzz
