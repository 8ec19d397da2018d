#pragma once

#include <cstdio>
#include <span>
#include <string>
#include <string_view>

#include "combination/merge/image_bytes.h"

namespace vnt::combination {

// The operating system's text for an errno value.
std::string system_description(int error);

struct file_contents {
    image_bytes bytes;
    int error = 0;  // errno value, 0 when the whole file was read
};

file_contents read_whole_file(const std::string& path);

// A file created (or emptied) for writing; close() reports the first error
// of opening, writing or closing as an errno value, 0 when all went well.
class output_file {
public:
    explicit output_file(const std::string& path);
    ~output_file();
    output_file(const output_file&) = delete;
    output_file& operator=(const output_file&) = delete;

    void write(std::span<const std::uint8_t> bytes);
    void write(std::string_view text);
    bool good() const { return error_ == 0; }
    int close();

private:
    std::FILE* file_;
    int error_ = 0;
};

}  // namespace vnt::combination
