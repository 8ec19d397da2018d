/*
 * Centres question-box lines on a fixed column width, counting each UTF-8 character other than
 * ASCII as two columns. It also picks the quit question by language and finds the help file of a
 * language in the application directory.
 */
#include "app/models/message_boxes.h"

namespace vnt {
namespace {

// Columns of a UTF-8 text: one per ASCII character, two per other character.
std::size_t columns(std::string_view text)
{
    std::size_t width = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            ++width;
        } else if ((byte & 0xC0) != 0x80) {
            width += 2;
        }
    }
    return width;
}

}  // namespace

std::string centred_line(std::string_view line)
{
    // Clamping keeps the subtraction from wrapping: a 45-column line gets 0 blanks, and a
    // 10-column line gets (40 - 10) / 2 = 15.
    const std::size_t width = std::min(columns(line), question_line_width);
    return std::string((question_line_width - width) / 2, ' ') + std::string(line);
}

question_box::question_box(const msgData_def& question)
    : title_(question.title), line1_(centred_line(question.line1)), line2_(centred_line(question.line2))
{
}

std::string_view quit_while_running_question(bool chinese)
{
    return chinese ? "正在执行操作。停止操作并退出吗？" : "An operation is running. Stop it and quit?";
}

std::optional<std::filesystem::path> help_file(const std::filesystem::path& app_dir, bool chinese)
{
    auto path = app_dir / (chinese ? help_file_cn : help_file_en);
    std::error_code error;
    if (app_dir.empty() || !std::filesystem::is_regular_file(path, error)) {
        return std::nullopt;
    }
    return path;
}

}  // namespace vnt
