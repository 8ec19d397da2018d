// The device handle and the transfers every command is made of: a 64-byte
// header to bulk endpoint 1, a 64-byte reply and data phases from bulk
// endpoint 0x81. Reads ask for one byte more than expected, so a transfer
// ends as soon as the programmer's packet arrives and an overlong answer
// shows as such. Call under the link lock.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>

struct usb_dev_handle;

namespace vnt {

inline constexpr int programmer_vendor_id = 0x0483;
inline constexpr int programmer_product_id = 0x1698;
inline constexpr int endpoint_out = 0x01;
inline constexpr int endpoint_in = 0x81;

// The open programmer, or none.
extern usb_dev_handle* dev_hand;

// Opens the chosen programmer (programmer_ports.h), or without a choice the
// first device on the bus list, in bus and device order, with the
// programmer's vendor and product ID; none when there is none or its open
// failed.
usb_dev_handle* open_dev();

// Waits a fixed time inside an exchange. Tests replace the wait so that
// nothing sleeps; an empty function restores the real one.
using link_pause_function = std::function<void(std::chrono::milliseconds)>;
void set_link_pause(link_pause_function pause);
void link_pause(std::chrono::milliseconds duration);

// Copies musb into outBuff64 and writes the 64 bytes; true when all went out.
bool send_header(int timeout_ms);

// Reads a reply into inBuff64, asking for 65 bytes; returns the count
// received (negative on a transfer error). Only 64 is a valid reply.
int read_reply(int timeout_ms);
bool read_valid_reply(int timeout_ms);

// True when inBuff64 holds a positive reply.
bool reply_is_pass();
// The same for a command that needs the positive reply: a refusal is kept
// as the link's failure (link_failure.h).
bool reply_accepted();

// Writes the first `length` bytes of outBuff32k; returns the count written.
int write_data(std::size_t length, int timeout_ms);

// Reads a data phase of `length` bytes (at most 32768) into inBuff32k,
// asking for length + 1; returns the count received.
int read_data(std::size_t length, int timeout_ms);

// True when a data phase of `length` bytes arrived whole: length or length + 1.
constexpr bool data_phase_complete(int received, std::size_t length)
{
    return received >= 0 &&
           (static_cast<std::size_t>(received) == length || static_cast<std::size_t>(received) == length + 1);
}

// data_phase_complete for any transfer, keeping the link's failure
// (link_failure.h) when it fell short.
bool moved_whole(int count, std::size_t length);
// The same where only exactly `length` bytes count (headers, replies,
// most outgoing data).
bool moved_exactly(int count, std::size_t length);

// Keeps the link's failure for a transfer that moved `count` bytes instead
// of what it should have.
void note_transfer_failure(int count);

}  // namespace vnt
