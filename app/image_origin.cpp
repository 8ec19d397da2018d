/*
 * Keeps one record of where the image buffer's data came from. The record lives in a
 * function-local static that the note_ calls overwrite or mark as edited, and buffer_origin shows
 * it read-only. empty_buffer_refusal checks that record with job_uses_image, so a job that would
 * program or verify a blank buffer is refused.
 */
#include "app/image_origin.h"

#include <filesystem>
#include <span>
#include <utility>

#include "core/bi_text.h"
#include "core/globals.h"
#include "engine/command_issue.h"
#include "engine/engine_state.h"

namespace vnt::app {
namespace {

constexpr bi_text no_data{"The buffer holds no data: load a file or read a chip first !",
                          "缓冲区没有数据：请先加载文件或读取芯片 !"};

// Created on first use, so the record starts as the blank origin until a note_ call replaces it.
image_origin& origin()
{
    static image_origin current;
    return current;
}

// A step counts as on only when its byte is exactly 1; any other value leaves it off.
bool programs_or_verifies(std::span<const std::uint8_t> steps)
{
    return steps[step_program] == 1 || steps[step_verify] == 1;
}

}  // namespace

const image_origin& buffer_origin() { return origin(); }

void note_buffer_blanked() { origin() = {}; }

void note_file_loaded(const std::string& path, std::string file_sum_text)
{
    std::error_code error;
    // When absolute fails, the path is kept as given instead of losing the name; a fresh load also
    // resets edited to false.
    const std::filesystem::path full = std::filesystem::absolute(path, error);
    origin() = {image_source::file, error ? path : full.string(), std::move(file_sum_text), false};
}

void note_chip_read() { origin() = {image_source::chip, {}, {}, false}; }

void note_buffer_edited() { origin().edited = true; }

bool job_uses_image(std::uint32_t code, const wusb_def& job)
{
    switch (code) {
    case cmd_program: return true;
    case cmd_auto: return programs_or_verifies(job.auto_steps());
    case cmd_offline_download: return programs_or_verifies(job.offline_steps());
    default: return false;
    }
}

std::optional<log_line> empty_buffer_refusal(std::uint32_t code)
{
    if (origin().holds_data() || !job_uses_image(code, wusb))
        return std::nullopt;
    return refusal_line(no_data);
}

}  // namespace vnt::app
