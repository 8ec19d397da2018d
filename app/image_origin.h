// Where the data in the image buffer came from: nothing (the buffer was
// blanked at start-up or by a change of chip), a file, a read of the chip,
// and whether it was changed by hand since. A job that writes or compares
// the image is refused while the buffer holds nothing; the Data File field
// and the production log name the origin.
//
// The record follows the buffer: the session, the device change and the
// command controller note each change. All calls come from the front end's
// thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/log_line.h"
#include "core/wusb.h"

namespace vnt::app {

enum class image_source : std::uint8_t { blank, file, chip };

struct image_origin {
    image_source source = image_source::blank;
    std::string file;           // the full path, with image_source::file
    std::string file_sum_text;  // that file's checksum as loaded
    bool edited = false;        // changed since, by hand or by a partial read

    // A file, a chip read or edits: anything but the blank buffer.
    bool holds_data() const { return source != image_source::blank || edited; }

    friend bool operator==(const image_origin&, const image_origin&) = default;
};

const image_origin& buffer_origin();

void note_buffer_blanked();
// A project counts as the file its image came from.
void note_file_loaded(const std::string& path, std::string file_sum_text);
void note_chip_read();
void note_buffer_edited();

// True when `code` writes or compares the image under the job's steps:
// Program always, the automatic sequence (and so mass production) when its
// Program or Verify item is on, the stand-alone download when its program
// or verify step is on.
bool job_uses_image(std::uint32_t code, const wusb_def& job);

// The red line that refuses `code` while the buffer holds nothing.
std::optional<log_line> empty_buffer_refusal(std::uint32_t code);

}  // namespace vnt::app
