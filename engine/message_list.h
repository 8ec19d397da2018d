// The message list through which an operation reports to the operator: up to
// 20 entries of a text and a kind (0 normal, anything else a failure). The
// worker posts, a front end prints what it has not printed yet. Every
// operation restarts the list with its first message.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace vnt {

inline constexpr std::size_t msg_entry_count = 20;
// A posted text keeps at most 31 characters; at up to 4 UTF-8 bytes each
// plus the terminating zero every message fits whole.
inline constexpr std::size_t msg_text_chars = 31;
inline constexpr std::size_t msg_text_capacity = msg_text_chars * 4 + 1;

struct posted_message {
    std::string text;
    std::uint8_t kind = 0;

    friend bool operator==(const posted_message&, const posted_message&) = default;
};

// Entries from index `first` on, as one print pass takes them.
struct unshown_batch {
    std::uint32_t first = 0;
    std::vector<posted_message> entries;
};

// The first `max_chars` characters of a UTF-8 text, never splitting one.
std::string_view cut_to_chars(std::string_view text, std::size_t max_chars);

class funcList_def {
public:
    // Clears every entry and both counters, then posts the text as entry 0.
    void start(std::string_view text, std::uint8_t kind);
    // Appends an entry; beyond 20 entries the text is dropped.
    void add(std::string_view text, std::uint8_t kind);

    // One print pass: the entries posted since the last pass, in order; the
    // shown count then equals the written count.
    unshown_batch take_unshown();
    // Mass production shows a finished run's messages again from `shown` on.
    void set_shown(std::uint32_t shown);

    std::uint32_t count() const;
    std::uint32_t shown() const;
    // Entry `index` as posted (empty beyond the written count).
    posted_message entry(std::size_t index) const;

private:
    struct entry_def {
        std::array<char, msg_text_capacity> text{};
        std::uint8_t kind = 0;
    };

    void put(std::size_t index, std::string_view text, std::uint8_t kind);

    mutable std::mutex mutex_;
    std::array<entry_def, msg_entry_count> entries_{};
    std::uint32_t count_ = 0;
    std::uint32_t shown_ = 0;
};

extern funcList_def msglist;

}  // namespace vnt
