/*
 * Fixed Chinese texts for the tool's message boxes: field warnings, read and save failure
 * prefixes, an out-of-memory error and the pieces of the success summary.
 */
#pragma once

#include <string_view>

// Texts of the tool's message boxes (the tool speaks Chinese only).
namespace vnt::combination::messages {

inline constexpr std::string_view paths_missing = "请先选择两个 bin 文件";
inline constexpr std::string_view bad_address = "地址格式错误，请输入十六进制数（例如: 0, 1000, 1A2F）";
inline constexpr std::string_view bad_fill = "填充字节格式错误，请输入有效的十六进制数（例如: 0, 1A, FF）";

inline constexpr std::string_view read_bin_failed = "读取BIN文件失败: ";
inline constexpr std::string_view read_hex_failed = "读取HEX文件失败: ";
// The save prefixes end in a colon and a space because save_merge appends the path, then a newline
// and the reason.
inline constexpr std::string_view save_bin_failed = "保存BIN文件失败: ";
inline constexpr std::string_view save_hex_failed = "保存HEX文件失败: ";
inline constexpr std::string_view file_empty = "文件为空";
inline constexpr std::string_view hex_line_bad = "行记录格式错误";
inline constexpr std::string_view hex_too_wide = "数据地址跨度超过 512 MiB";

// prepare_merge appends the merged length and bytes_unit, which begins with its own space.
inline constexpr std::string_view out_of_memory = "合并失败: 内存不足，无法分配合并缓冲区: ";

inline constexpr std::string_view merged = "合并完成！";
inline constexpr std::string_view file_size = "文件大小: ";
inline constexpr std::string_view data_size = "数据大小: ";
inline constexpr std::string_view bytes_unit = " 字节";
inline constexpr std::string_view saved_to = "保存路径: ";

}  // namespace vnt::combination::messages
