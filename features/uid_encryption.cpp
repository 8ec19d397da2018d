/*
 * Implements the UID encryption dialog over the settings block of a wusb_def job: accessors read
 * fixed offsets, the dialog writes each selection straight back into the block, and ok() validates
 * the settings, derives the value and copies it into the image buffer. open() is meant to run
 * first: it seeds a fresh block, places the storage address and records the default address.
 * apply_algorithm and set_enabled both end in state_display, which reloads the key and output
 * texts from the block, so a key typed before them is replaced by the stored one. uid_report and
 * uid_clear_settings work on a job without a dialog.
 */
#include "features/uid_encryption.h"

#include <algorithm>
#include <array>
#include <utility>

#include "core/hex_text.h"
#include "core/text_convert.h"
#include "features/uid_digests.h"

namespace vnt {

namespace {

constexpr std::size_t locked_offset = 989;
constexpr std::size_t algorithm_offset = 990;
constexpr std::size_t length_offset = 991;
constexpr std::size_t key_used_offset = 992;
constexpr std::size_t key_length_offset = 993;
constexpr std::size_t uid_count_offset = 994;
constexpr std::size_t result_offset = 995;
constexpr std::size_t address_offset = 996;
constexpr std::size_t key_offset = 1000;
constexpr std::size_t value_offset = 1048;
constexpr std::size_t value_size = 32;

constexpr std::uint8_t result_written = 1;
constexpr std::uint8_t result_cancelled = 2;
constexpr std::uint8_t wide_uid = 16;
constexpr std::uint8_t narrow_uid = 8;
constexpr std::uint8_t initial_length = 16;

struct algorithm_row {
    std::string_view name;
    std::uint8_t length;
    std::string_view length_text;
};
// Rows are in algorithm-code order, so code c uses row c-1; length is the number of value bytes
// written and stored.
constexpr std::array<algorithm_row, 5> algorithms{{
    {"COPY", 8, "8-Bytes"},
    {"MD5", 16, "16-Bytes"},
    {"SHA1", 20, "20-Bytes"},
    {"SHA256", 32, "32-Bytes"},
    {"XORS", 8, "8-Bytes"},
}};

constexpr const char* warning_title = "WARNING";
constexpr const char* wide_uid_text = "16-Bytes(128-Bits)";
constexpr const char* narrow_uid_text = "8-Bytes(64-Bits)";

const algorithm_row* find_algorithm(std::uint8_t code)
{
    // Codes 0 and above 5 give null; apply_algorithm, address_refusal and compute_value
    // dereference the result unchecked, so they are reached only after a successful lookup.
    return code >= uid_copy && code <= uid_xors ? &algorithms[code - 1] : nullptr;
}

// Keeps an address from wrapping below zero when the value is longer than the chip.
std::uint32_t saturating_sub(std::uint32_t a, std::uint32_t b) { return a > b ? a - b : 0; }

std::uint8_t shown_uid_count(const wusb_def& job)
{
    // Only a stored 16 shows 16 bytes; 0 or any other value shows 8.
    return uid_settings::uid_count(job) == wide_uid ? wide_uid : narrow_uid;
}

// Length in bytes of the first UTF-8 sequence starting at lead byte `c`.
std::size_t sequence_length(unsigned char c)
{
    if (c < 0x80)
        return 1;
    if ((c & 0xE0) == 0xC0)
        return 2;
    if ((c & 0xF0) == 0xE0)
        return 3;
    if ((c & 0xF8) == 0xF0)
        return 4;
    // A continuation byte or an invalid lead byte counts as one byte, so the scan in limit_uid_key
    // always advances.
    return 1;
}

// The box's second line stays empty and written stays false.
uid_ok_result warning(std::string text) { return {false, {warning_title, std::move(text), {}}}; }

}  // namespace

std::uint8_t uid_settings::enabled(const wusb_def& job) { return job.uid_enabled(); }
std::uint8_t uid_settings::locked(const wusb_def& job) { return job.u8(locked_offset); }
std::uint8_t uid_settings::algorithm(const wusb_def& job) { return job.u8(algorithm_offset); }
std::uint8_t uid_settings::value_length(const wusb_def& job) { return job.u8(length_offset); }
std::uint8_t uid_settings::key_length(const wusb_def& job) { return job.u8(key_length_offset); }
std::uint8_t uid_settings::uid_count(const wusb_def& job) { return job.u8(uid_count_offset); }
std::uint8_t uid_settings::result(const wusb_def& job) { return job.u8(result_offset); }
std::uint32_t uid_settings::address(const wusb_def& job) { return job.u32(address_offset); }
std::span<const std::uint8_t> uid_settings::key(const wusb_def& job)
{
    // The stored length is capped at the 32-byte key field, so a larger length byte cannot read
    // past it.
    return job.field(key_offset, std::min<std::size_t>(key_length(job), uid_key_max_bytes));
}
std::span<std::uint8_t> uid_settings::uid(wusb_def& job) { return job.uid_bytes(); }
std::span<const std::uint8_t> uid_settings::uid(const wusb_def& job) { return job.uid_bytes(); }
std::span<const std::uint8_t> uid_settings::value(const wusb_def& job)
{
    // Capped at the 32-byte value field in the same way.
    return job.field(value_offset, std::min<std::size_t>(value_length(job), value_size));
}

std::string_view uid_algorithm_text(std::uint8_t algorithm)
{
    const algorithm_row* row = find_algorithm(algorithm);
    return row ? row->name : std::string_view();
}

std::string_view uid_length_text(std::uint8_t algorithm)
{
    const algorithm_row* row = find_algorithm(algorithm);
    return row ? row->length_text : std::string_view();
}

uid_key_text limit_uid_key(std::string_view typed)
{
    std::size_t kept = 0;
    // Whole sequences are added while they fit in 32 bytes: 31 ASCII bytes followed by a two-byte
    // character give next 33, so 31 bytes are kept and cut is true.
    while (kept < typed.size()) {
        const std::size_t next = kept + sequence_length(static_cast<unsigned char>(typed[kept]));
        if (next > uid_key_max_bytes)
            break;
        kept = next;
    }
    // A lead byte near the end can announce more bytes than remain, leaving kept past the text;
    // the cap keeps substr inside the text and cut false in that case.
    kept = std::min(kept, typed.size());
    return {std::string(typed.substr(0, kept)), kept < typed.size()};
}

std::string uid_spaced_bytes(std::span<const std::uint8_t> bytes)
{
    std::string text;
    for (const std::uint8_t b : bytes)
        text += " " + decTo2Hex(b);
    return text;
}

uid_encryption_dialog::uid_encryption_dialog(wusb_def& job, std::span<std::uint8_t> image) : job_(job), image_(image) {}

void uid_encryption_dialog::open()
{
    // Clears the locked flag when the feature is off, or loads the stored key and value texts when
    // it is on.
    state_display();
    if (!enabled()) {
        // A UID count of 0 marks a block never set up: it gets 8 UID bytes and a value length of
        // 16.
        if (uid_settings::uid_count(job_) == 0) {
            job_.put_u8(uid_count_offset, narrow_uid);
            job_.put_u8(length_offset, initial_length);
        }
        // The value is placed to end at the last flash byte: a 0x100000-byte chip with length 16
        // gives 0xFFFF0.
        set_address(saturating_sub(job_.chip_size(), uid_settings::value_length(job_)));
    }
    // Taken before apply_algorithm, which moves the address again to the chip end for that
    // algorithm's length.
    default_address_ = uid_settings::address(job_);
    if (find_algorithm(uid_settings::algorithm(job_)) != nullptr)
        apply_algorithm(uid_settings::algorithm(job_));
}

void uid_encryption_dialog::set_enabled(bool on)
{
    job_.set_uid_enabled(on ? 1 : 0);
    state_display();
}

void uid_encryption_dialog::set_locked(bool on) { job_.put_u8(locked_offset, on ? 1 : 0); }

void uid_encryption_dialog::select_algorithm(std::uint8_t algorithm)
{
    if (find_algorithm(algorithm) != nullptr)
        apply_algorithm(algorithm);
}

void uid_encryption_dialog::select_uid_count(std::string_view text)
{
    job_.put_u8(uid_count_offset, text == wide_uid_text ? wide_uid : narrow_uid);
}

uid_key_text uid_encryption_dialog::set_key(std::string_view typed)
{
    uid_key_text limited = limit_uid_key(typed);
    key_ = limited.text;
    return limited;
}

void uid_encryption_dialog::set_address(std::uint32_t address) { job_.put_u32(address_offset, address); }

void uid_encryption_dialog::default_address() { set_address(default_address_); }

void uid_encryption_dialog::cancel() { job_.put_u8(result_offset, result_cancelled); }

bool uid_encryption_dialog::enabled() const { return uid_settings::enabled(job_) == 1; }

// apply_algorithm clears the key-used flag only for COPY, so only then is the box off while the
// feature is on.
bool uid_encryption_dialog::key_box_enabled() const { return enabled() && job_.u8(key_used_offset) == 1; }

std::string uid_encryption_dialog::length_text() const
{
    return std::string(uid_length_text(uid_settings::algorithm(job_)));
}

std::string uid_encryption_dialog::uid_count_text() const
{
    return shown_uid_count(job_) == wide_uid ? wide_uid_text : narrow_uid_text;
}

std::string uid_encryption_dialog::address_text() const { return decToHex(uid_settings::address(job_)); }

std::string uid_encryption_dialog::uid_text() const
{
    return uid_spaced_bytes(uid_settings::uid(job_).first(shown_uid_count(job_)));
}

std::string uid_encryption_dialog::flash_range_text() const
{
    return decToHex(0) + "-" + decToHex(job_.chip_size() - 1);
}

std::optional<std::string> uid_encryption_dialog::security_range_text() const
{
    if (job_.secreg_on() != 1)
        return std::nullopt;
    const std::uint32_t start = job_.chip_size();
    // The security registers start directly after the flash, at chip_size.
    return decToHex(start) + "-" + decToHex(start + job_.secreg_size() - 1);
}

void uid_encryption_dialog::state_display()
{
    if (!enabled()) {
        job_.put_u8(locked_offset, 0);
        return;
    }
    output_ = uid_spaced_bytes(uid_settings::value(job_));
    const auto stored_key = uid_settings::key(job_);
    // Replaces whatever key was typed with the stored one.
    key_.assign(stored_key.begin(), stored_key.end());
}

void uid_encryption_dialog::apply_algorithm(std::uint8_t algorithm)
{
    const algorithm_row& row = *find_algorithm(algorithm);
    job_.put_u8(algorithm_offset, algorithm);
    job_.put_u8(length_offset, row.length);
    // Only COPY goes without a key.
    job_.put_u8(key_used_offset, algorithm == uid_copy ? 0 : 1);
    // Any UID count other than 16 is normalised to 8.
    if (uid_settings::uid_count(job_) != wide_uid)
        job_.put_u8(uid_count_offset, narrow_uid);
    // Choosing an algorithm moves the address to the flash end for its length: SHA256's 32 bytes
    // on a 0x100000-byte chip give 0xFFFE0.
    set_address(saturating_sub(job_.chip_size(), row.length));
    state_display();
}

// The storage range must end inside the flash array or, with the security
// registers on, lie inside their area; and always inside the image buffer.
std::optional<std::string> uid_encryption_dialog::address_refusal() const
{
    // Signed 64-bit arithmetic lets size - length go negative and address + length exceed 32 bits
    // without wrapping.
    const auto address = static_cast<std::int64_t>(uid_settings::address(job_));
    const auto length = static_cast<std::int64_t>(find_algorithm(uid_settings::algorithm(job_))->length);
    const auto size = static_cast<std::int64_t>(job_.chip_size());
    const auto security = static_cast<std::int64_t>(job_.secreg_size());
    // The image check comes first, so no accepted range writes past the buffer.
    if (address + length > static_cast<std::int64_t>(image_.size()))
        return "Save Address == Error !";
    // Ending inside the flash is enough: with size 0x100000 and length 16, 0xFFFF0 passes.
    if (address <= size - length)
        return std::nullopt;
    if (job_.secreg_on() != 1)
        return "Save Address == Error !";
    // Otherwise the whole value must sit in the security area: with security size 0x300 and length
    // 16, addresses 0x100000 through 0x1002F0 pass, while 0xFFFF8 straddles the flash end and is
    // refused.
    if (address < size || address > size + security - length)
        return "Save Address2 == Error !";
    return std::nullopt;
}

// The value for the stored algorithm and the output box text; nothing (with
// the refusal text) when it cannot be computed.
std::optional<std::vector<std::uint8_t>> uid_encryption_dialog::compute_value(std::string& shown,
                                                                              std::string& refusal) const
{
    const std::uint8_t algorithm = uid_settings::algorithm(job_);
    const std::size_t length = find_algorithm(algorithm)->length;
    // Every algorithm uses only the first 8 UID bytes, even when 16 are shown.
    const auto uid = uid_settings::uid(job_).first<uid_used_bytes>();
    // The key's UTF-8 bytes are digested as they are, without a terminator.
    const std::span key(reinterpret_cast<const std::uint8_t*>(key_.data()), key_.size());

    std::optional<std::string> digest;
    switch (algorithm) {
    // The shown text comes from uid_text(), which may list 16 bytes, while the value holds 8.
    case uid_copy: shown = uid_text(); return std::vector<std::uint8_t>(uid.begin(), uid.end());
    case uid_xors: {
        const auto folded = XORS_encrypted(uid, key);
        shown = uid_spaced_bytes(folded);
        return std::vector<std::uint8_t>(folded.begin(), folded.end());
    }
    case uid_md5:
        if (key.empty()) {
            refusal = "MD5 KEY == NULL !";
            return std::nullopt;
        }
        digest = MD5_encrypted(uid, key);
        break;
    case uid_sha1: digest = SHA1_encrypted(uid, key); break;
    // Only SHA256 reaches this branch, since ok() has limited the code to 1..5.
    default: digest = sha256_encrypted(uid, key); break;
    }
    if (!digest) {
        refusal = "Encryption Data == Error !";
        return std::nullopt;
    }
    shown = str_ge(aA_str(*digest));
    // Turns the digest text back into length bytes, the whole digest for each of the three
    // algorithms.
    return hex_string_to_bytes(*digest, length);
}

uid_ok_result uid_encryption_dialog::ok()
{
    // Checks run in this order and only the first failure is reported; nothing is written before
    // all pass.
    if (!enabled())
        return warning("Encryption SW ==off !");
    const std::uint8_t algorithm = uid_settings::algorithm(job_);
    if (algorithm == uid_none)
        return warning("Encryption Type ==NULL !");
    if (find_algorithm(algorithm) == nullptr)
        return warning("Encryption Type == Error !");
    if (auto refusal = address_refusal())
        return warning(*refusal);
    const auto uid = uid_settings::uid(job_).first(uid_used_bytes);
    if (std::all_of(uid.begin(), uid.end(), [](std::uint8_t b) { return b == 0; }))
        return warning("Device Uid == NULL !");

    std::string shown;
    std::string refusal;
    const auto value = compute_value(shown, refusal);
    if (!value)
        return warning(refusal);

    // address_refusal has already kept address plus value size inside the image.
    std::copy(value->begin(), value->end(), image_.begin() + uid_settings::address(job_));
    auto key_field = job_.field(key_offset, uid_key_max_bytes);
    // The whole key field is zeroed first so no bytes of a longer earlier key remain.
    std::fill(key_field.begin(), key_field.end(), std::uint8_t{0});
    // COPY stores no key; otherwise key_ holds at most 32 bytes, since it comes from limit_uid_key
    // or the capped stored key, so it fits the field.
    const std::size_t key_length = algorithm == uid_copy ? 0 : key_.size();
    std::copy_n(key_.begin(), key_length, key_field.begin());
    job_.put_u8(key_length_offset, static_cast<std::uint8_t>(key_length));
    // The value, at most 32 bytes, replaces the last one after zeroing; its real size becomes the
    // stored length.
    auto value_field = job_.field(value_offset, value_size);
    std::fill(value_field.begin(), value_field.end(), std::uint8_t{0});
    std::copy(value->begin(), value->end(), value_field.begin());
    job_.put_u8(length_offset, static_cast<std::uint8_t>(value->size()));
    output_ = shown;
    job_.put_u8(result_offset, result_written);
    // Writing marks the result as written and turns the feature on.
    job_.set_uid_enabled(1);
    return {true, {"Notice（通知）", "The data has been written to the buffer ! \n数据已经写入缓冲区 \n ", {}}};
}

bool uid_settings_locked(const wusb_def& job) { return uid_settings::locked(job) == 1; }

message_box_text uid_lock_question()
{
    return {"Encryption IS Lock!", "Click OK Clear ALL DATA", "Click Cancel return"};
}

void uid_clear_settings(wusb_def& job)
{
    auto area = job.uid_area();
    std::fill(area.begin(), area.end(), std::uint8_t{0});
}

log_lines uid_report(const wusb_def& job)
{
    if (uid_settings::enabled(job) != 1)
        return {};
    const std::uint8_t algorithm = uid_settings::algorithm(job);
    return {
        {log_colour::info, "SYSTEM: VNT-561"},
        {log_colour::ng, "Type   : " + std::string(uid_algorithm_text(algorithm))},
        {log_colour::ng, "format : " + std::string(uid_length_text(algorithm))},
        {log_colour::ng, "Address: 0x" + decToHex(uid_settings::address(job))},
        {log_colour::ok, "UID NUM: " + uid_spaced_bytes(uid_settings::uid(job).first(shown_uid_count(job)))},
        {log_colour::ok, "KEY NUM:  " + std::string(uid_settings::key_length(job), '*')},
        {log_colour::ok, "Encryption:" + uid_spaced_bytes(uid_settings::value(job))},
        {log_colour::info, "UID encryption: OK "},
    };
}

}  // namespace vnt
