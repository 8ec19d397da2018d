/*
 * Stores sparse memories as one file per page under folder_/name, and small records as single
 * files directly under folder_, with every write going through write_file_atomically. save walks
 * the memory's dirty set: a page that is still stored has its file rewritten, and a page that is
 * no longer stored has its file deleted. The dirty set is cleared only after that, so the next
 * save writes only later changes. load erases the memory, installs every correctly named page file
 * through load_page and then clears the dirty set.
 */
#include "sim/state_store.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>

#include <unistd.h>

namespace vnt::sim {

namespace fs = std::filesystem;

namespace {

// The index is printed as eight or more upper-case hex digits, so index 26 becomes
// "0000001A.page".
std::string page_file_name(std::uint64_t index)
{
    std::array<char, 24> name{};
    std::snprintf(name.data(), name.size(), "%08llX.page", static_cast<unsigned long long>(index));
    return name.data();
}

// Accepts only exactly eight upper-case hex digits plus ".page", so a leftover temporary such as
// "0000001A.page.tmp1234" has extension ".tmp1234" and is skipped.
std::optional<std::uint64_t> page_index(const fs::path& file)
{
    if (file.extension() != ".page")
        return std::nullopt;
    const std::string stem = file.stem().string();
    if (stem.size() != 8 || stem.find_first_not_of("0123456789ABCDEF") != std::string::npos)
        return std::nullopt;
    return std::stoull(stem, nullptr, 16);
}

// Returns nullopt only when the file cannot be opened; an empty file yields an empty vector.
std::optional<std::vector<std::uint8_t>> read_file(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::vector<std::uint8_t>{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// The pid suffix keeps two processes saving the same file from sharing one temporary, and renaming
// within the same folder replaces the target in one step.
void write_file_atomically(const fs::path& path, std::span<const std::uint8_t> bytes)
{
    fs::create_directories(path.parent_path());
    const fs::path temp = path.parent_path() / (path.filename().string() + ".tmp" + std::to_string(::getpid()));
    {
        // The inner scope closes the stream before the rename; if the flush fails, the function
        // throws before rename, so the target keeps its old content.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush())
            throw std::system_error(std::make_error_code(std::errc::io_error), "cannot write " + temp.string());
    }
    fs::rename(temp, path);
}

void state_store::save(std::string_view name, sparse_memory& memory) const
{
    const fs::path dir = folder_ / name;
    for (std::uint64_t index : memory.dirty_pages()) {
        const fs::path file = dir / page_file_name(index);
        // page_at is null for an erased page, so its file is removed; the error is ignored because
        // a page that was never saved has no file.
        if (const auto* page = memory.page_at(index)) {
            write_file_atomically(file, *page);
        } else {
            std::error_code ignored;
            fs::remove(file, ignored);
        }
    }
    // If a write throws, this is not reached and the dirty pages stay marked for the next save.
    memory.clear_dirty();
}

void state_store::load(std::string_view name, sparse_memory& memory) const
{
    // Erasing first makes every page that has no file come back erased instead of keeping its
    // earlier content.
    memory.erase_all();
    const fs::path dir = folder_ / name;
    std::error_code ec;
    // The error_code overload yields no entries for a missing folder, so loading a name that was
    // never saved leaves the memory erased.
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        const auto index = page_index(entry.path());
        if (!index)
            continue;
        if (const auto bytes = read_file(entry.path()))
            memory.load_page(*index, *bytes);
    }
    // The next save then writes only pages changed after this load.
    memory.clear_dirty();
}

void state_store::save_record(std::string_view name, std::span<const std::uint8_t> bytes) const
{
    write_file_atomically(folder_ / name, bytes);
}

std::optional<std::vector<std::uint8_t>> state_store::load_record(std::string_view name) const
{
    return read_file(folder_ / name);
}

}  // namespace vnt::sim
