/*
 * Keeps the message list as fixed-size entries under one mutex. start and add write entries and
 * wake the front end only after the lock is released. take_unshown and set_shown move the shown
 * counter that marks what has been printed.
 */
#include "engine/message_list.h"

#include <algorithm>
#include <cstring>

#include "engine/engine_events.h"

namespace vnt {

funcList_def msglist;

namespace {

// UTF-8 continuation bytes have the bit form 10xxxxxx.
bool is_continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::string_view cut_to_chars(std::string_view text, std::size_t max_chars)
{
    // Counts lead bytes only and cuts just before the lead byte of character max_chars + 1. With
    // max_chars 2, "aéb" is cut to "aé".
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (is_continuation(text[i]))
            continue;
        if (chars == max_chars)
            return text.substr(0, i);
        ++chars;
    }
    return text;
}

void funcList_def::put(std::size_t index, std::string_view text, std::uint8_t kind)
{
    auto& e = entries_[index];
    std::string_view cut = cut_to_chars(text, msg_text_chars);
    // A text of malformed UTF-8 may carry more continuation bytes than real
    // characters; it still ends inside the field.
    cut = cut.substr(0, std::min(cut.size(), msg_text_capacity - 1));
    // Zero-filling first keeps the text terminated, because at most capacity minus one bytes are
    // copied.
    e.text.fill(0);
    std::memcpy(e.text.data(), cut.data(), cut.size());
    e.kind = kind;
}

void funcList_def::start(std::string_view text, std::uint8_t kind)
{
    {
        std::lock_guard lock(mutex_);
        // Resets the shown count as well, so the next print pass starts again at entry 0.
        entries_ = {};
        count_ = 0;
        shown_ = 0;
        put(0, text, kind);
        count_ = 1;
    }
    wake_front_end(engine_event::message);
}

void funcList_def::add(std::string_view text, std::uint8_t kind)
{
    {
        std::lock_guard lock(mutex_);
        // A full list drops the text without a message and wakes no one.
        if (count_ >= msg_entry_count)
            return;
        put(count_, text, kind);
        ++count_;
    }
    wake_front_end(engine_event::message);
}

unshown_batch funcList_def::take_unshown()
{
    std::lock_guard lock(mutex_);
    unshown_batch out{shown_, {}};
    for (std::uint32_t i = shown_; i < count_; ++i)
        out.entries.push_back({entries_[i].text.data(), entries_[i].kind});
    // Marks every entry taken as shown, so a later pass never returns it again.
    shown_ = count_;
    return out;
}

void funcList_def::set_shown(std::uint32_t shown)
{
    std::lock_guard lock(mutex_);
    // Clamped so the shown count never passes the written count.
    shown_ = std::min<std::uint32_t>(shown, count_);
}

std::uint32_t funcList_def::count() const
{
    std::lock_guard lock(mutex_);
    return count_;
}

std::uint32_t funcList_def::shown() const
{
    std::lock_guard lock(mutex_);
    return shown_;
}

posted_message funcList_def::entry(std::size_t index) const
{
    std::lock_guard lock(mutex_);
    if (index >= count_)
        return {};
    return {entries_[index].text.data(), entries_[index].kind};
}

}  // namespace vnt
