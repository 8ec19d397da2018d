/*
 * Gives the tool's bilingual message for each file problem, and fills the "{}" placeholders of a
 * text in the current language with values, in order.
 */
#include "cli/cli_texts.h"

namespace vnt::cli::txt {

bi_text file_problem_text(file_problem problem)
{
    switch (problem) {
    case file_problem::missing: return {"no such file", "文件不存在"};
    case file_problem::no_folder: return {"the folder does not exist", "文件夹不存在"};
    case file_problem::directory: return {"it is a folder, not a file", "这是文件夹，不是文件"};
    case file_problem::not_regular:
        return {"it is a device, FIFO or socket, not a regular file", "这是设备、管道或套接字，不是普通文件"};
    case file_problem::no_permission: return {"permission denied", "没有访问权限"};
    case file_problem::empty: return {"the file is empty", "文件为空"};
    // file_problem::none, and any value not listed, leaves the switch and yields an empty bi_text.
    case file_problem::none: break;
    }
    return {};
}

// Values beyond the form's placeholders are dropped, and placeholders beyond the values stay as a
// literal "{}"; for example "{} good, {} bad" with 3 and 1 gives "3 good, 1 bad".
std::string say(const bi_text& text, std::initializer_list<std::string_view> values)
{
    const std::string_view form = pick(text);
    std::string out;
    std::size_t from = 0;
    for (const auto value : values) {
        const std::size_t at = form.find("{}", from);
        if (at == std::string_view::npos)
            break;
        out.append(form.substr(from, at - from)).append(value);
        from = at + 2;
    }
    return out.append(form.substr(from));
}

}  // namespace vnt::cli::txt
