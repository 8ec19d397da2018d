/*
 * Test helper that owns a uniquely named temporary folder. The constructor creates it and the
 * destructor removes it with all its contents, and helpers write and read files in it by name.
 * Copying is deleted so two owners never remove the same folder.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>

#include "combination/merge/image_bytes.h"

namespace vnt::combination::testing {

// A temporary folder for one test, removed with everything in it afterwards.
class scratch_dir {
public:
    scratch_dir()
    {
        // mkdtemp replaces the six X's in place, so the pattern must be a writable buffer, and
        // afterwards it holds the created path.
        std::string pattern = (std::filesystem::temp_directory_path() / "combination-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            throw std::runtime_error("cannot create a scratch folder");
        }
        root_ = pattern;
    }
    ~scratch_dir() { std::filesystem::remove_all(root_); }
    scratch_dir(const scratch_dir&) = delete;
    scratch_dir& operator=(const scratch_dir&) = delete;

    std::string path(std::string_view name) const { return (root_ / name).string(); }
    const std::filesystem::path& root() const { return root_; }

    std::string write(std::string_view name, std::string_view content) const
    {
        // The temporary stream is flushed and closed at the end of this statement, before the path
        // is returned; write errors go unreported.
        std::ofstream(path(name), std::ios::binary) << content;
        return path(name);
    }

    std::string write(std::string_view name, const image_bytes& content) const
    {
        return write(name, std::string_view(reinterpret_cast<const char*>(content.data()), content.size()));
    }

    std::string read_text(std::string_view name) const
    {
        std::ifstream in(path(name), std::ios::binary);
        // Binary mode keeps CR bytes and every other byte as they are; a file that cannot be
        // opened reads as empty.
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    image_bytes read(std::string_view name) const
    {
        const std::string text = read_text(name);
        return {text.begin(), text.end()};
    }

private:
    std::filesystem::path root_;
};

}  // namespace vnt::combination::testing
