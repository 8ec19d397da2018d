// UID encryption without its window: the settings block of the job block
// (984..1111), the dialog's rules, writing the value into the image and the
// log report of the main-window entry.
//
// Settings block: 988 enabled, 989 locked, 990 algorithm (0 none, 1 COPY,
// 2 MD5, 3 SHA1, 4 SHA256, 5 XORS), 991 value length L, 992 key used,
// 993 key length, 994 UID bytes shown (8 or 16), 995 last result (1 written,
// 2 cancelled), 996 u32 storage address A, 1000 key (32 bytes),
// 1032 chip UID (16 bytes), 1048 last value (32 bytes).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/log_line.h"
#include "core/message_box_text.h"
#include "core/wusb.h"

namespace vnt {

inline constexpr std::size_t uid_key_max_bytes = 32;

enum uid_algorithm : std::uint8_t { uid_none = 0, uid_copy, uid_md5, uid_sha1, uid_sha256, uid_xors };

// Named fields of the settings block.
struct uid_settings {
    static std::uint8_t enabled(const wusb_def& job);
    static std::uint8_t locked(const wusb_def& job);
    static std::uint8_t algorithm(const wusb_def& job);
    static std::uint8_t value_length(const wusb_def& job);
    static std::uint8_t key_length(const wusb_def& job);
    static std::uint8_t uid_count(const wusb_def& job);
    static std::uint8_t result(const wusb_def& job);
    static std::uint32_t address(const wusb_def& job);
    static std::span<const std::uint8_t> key(const wusb_def& job);
    static std::span<std::uint8_t> uid(wusb_def& job);
    static std::span<const std::uint8_t> uid(const wusb_def& job);
    static std::span<const std::uint8_t> value(const wusb_def& job);
};

// Algorithm list text ("COPY" ..) and length text ("8-Bytes" ..); empty for
// codes outside 1..5.
std::string_view uid_algorithm_text(std::uint8_t algorithm);
std::string_view uid_length_text(std::uint8_t algorithm);

// A key typed into the key box, limited to 32 bytes of its UTF-8 form
// without cutting a character in half; `cut` asks for the warning.
struct uid_key_text {
    std::string text;
    bool cut = false;
};
uid_key_text limit_uid_key(std::string_view typed);
inline constexpr const char* uid_key_warning = "inPut Num > 32 !";

// Bytes as a blank and two upper-case digits each (" 01 A2").
std::string uid_spaced_bytes(std::span<const std::uint8_t> bytes);

// The result of "OK": a warning box, or the notice after writing.
struct uid_ok_result {
    bool written = false;
    message_box_text box;  // title and text (line1); line2 unused
};

class uid_encryption_dialog {
public:
    // `image` is the whole image buffer.
    uid_encryption_dialog(wusb_def& job, std::span<std::uint8_t> image);

    void open();

    void set_enabled(bool on);
    void set_locked(bool on);
    // Algorithm list: 1 COPY .. 5 XORS.
    void select_algorithm(std::uint8_t algorithm);
    // UID count list text: "16-Bytes(128-Bits)" gives 16, anything else 8.
    void select_uid_count(std::string_view text);
    // Key box text; returns what the box keeps (see limit_uid_key).
    uid_key_text set_key(std::string_view typed);
    void set_address(std::uint32_t address);
    void default_address();
    void cancel();
    uid_ok_result ok();

    // What the dialog shows.
    bool enabled() const;
    bool key_box_enabled() const;
    std::string length_text() const;
    std::string uid_count_text() const;
    std::string address_text() const;
    const std::string& key() const { return key_; }
    std::string uid_text() const;
    const std::string& output_text() const { return output_; }
    std::string flash_range_text() const;
    // "Security Registers:" range, or nothing when that line is hidden.
    std::optional<std::string> security_range_text() const;

private:
    void state_display();
    void apply_algorithm(std::uint8_t algorithm);
    std::optional<std::string> address_refusal() const;
    std::optional<std::vector<std::uint8_t>> compute_value(std::string& shown, std::string& refusal) const;

    wusb_def& job_;
    std::span<std::uint8_t> image_;
    std::uint32_t default_address_ = 0;
    std::string key_;
    std::string output_;
};

// Main-window entry.
bool uid_settings_locked(const wusb_def& job);
// The question asked when the settings are locked; "OK" clears them.
message_box_text uid_lock_question();
void uid_clear_settings(wusb_def& job);
// The log lines written after the dialog closes with the feature on; none
// when it is off.
log_lines uid_report(const wusb_def& job);

}  // namespace vnt
