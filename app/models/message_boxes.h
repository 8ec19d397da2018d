// The shared message boxes: the two-line question `msgbox2` (also the
// firmware-update offer), the question before quitting during an operation
// and where the help file of a language lives.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/operator_desk.h"

namespace vnt {

inline constexpr std::size_t question_line_width = 40;

// A question line centred on a 40-column width: (40 - width) / 2 blanks in
// front, where a Chinese character takes two columns as on the original
// code page; lines of 40 columns or more get none.
std::string centred_line(std::string_view line);

// The two-line box while it is open: centred lines (the first red, the second
// blue), the answer 0 until OK.
class question_box {
public:
    explicit question_box(const msgData_def& question);

    const std::string& title() const { return title_; }
    const std::string& line1() const { return line1_; }
    const std::string& line2() const { return line2_; }
    void ok() { answer_ = 1; }
    void cancel() { answer_ = 0; }
    std::uint8_t answer() const { return answer_; }

private:
    std::string title_;
    std::string line1_;
    std::string line2_;
    std::uint8_t answer_ = 0;
};

// Closing the window while the worker runs an operation; Yes stops it.
std::string_view quit_while_running_question(bool chinese);

inline constexpr char help_file_en[] = "VANTO561_en.html";
inline constexpr char help_file_cn[] = "VANTO561_cn.html";

// The operator's manual of the language in the application directory;
// nothing when it is missing (opening it then reports nothing).
std::optional<std::filesystem::path> help_file(const std::filesystem::path& app_dir, bool chinese);

}  // namespace vnt
