/*
 * Carries out the transfers every command is built from, on the open handle `dev_hand` and through
 * the run-time bound libusb functions. A header is copied from musb into outBuff64 and written
 * whole. Replies land in inBuff64, and data phases go out of outBuff32k or come into inBuff32k.
 * Each check that fails records its cause with note_link_failure, so callers only test a bool or a
 * count. The waits inside exchanges go through link_pause, which tests can swap for a function
 * that returns at once.
 */
#include "link/transport.h"

#include <usb.h>

#include <algorithm>
#include <thread>

#include "core/globals.h"
#include "link/link_failure.h"
#include "link/packet.h"
#include "link/programmer_ports.h"
#include "link/usb_binding.h"

namespace vnt {

usb_dev_handle* dev_hand = nullptr;

namespace {

// Empty until set_link_pause stores a function. While empty, link_pause sleeps for real.
link_pause_function pause_function;

char* as_chars(std::uint8_t* bytes) { return reinterpret_cast<char*>(bytes); }

}  // namespace

usb_dev_handle* open_dev() { return open_programmer(chosen_programmer()); }

void set_link_pause(link_pause_function pause) { pause_function = std::move(pause); }

void link_pause(std::chrono::milliseconds duration)
{
    if (pause_function) {
        pause_function(duration);
    } else {
        std::this_thread::sleep_for(duration);
    }
}

bool send_header(int timeout_ms)
{
    // Copied on every send, so outBuff64 always holds the header last written.
    std::ranges::copy(musb.bytes(), outBuff64.begin());
    const int written = vnt::usb_bulk_write(dev_hand, endpoint_out, as_chars(outBuff64.data()),
                                            static_cast<int>(outBuff64.size()), timeout_ms);
    return moved_exactly(written, outBuff64.size());
}

int read_reply(int timeout_ms)
{
    return vnt::usb_bulk_read(dev_hand, endpoint_in, as_chars(inBuff64.data()), static_cast<int>(inBuff64.size()),
                              timeout_ms);
}

bool read_valid_reply(int timeout_ms) { return moved_exactly(read_reply(timeout_ms), packet_size); }

bool reply_is_pass() { return is_pass_reply(inBuff64); }

bool reply_accepted()
{
    if (reply_is_pass()) {
        return true;
    }
    note_link_failure(link_failure::refused);
    return false;
}

int write_data(std::size_t length, int timeout_ms)
{
    // A length over the buffer returns -1 without touching USB. Callers treat it like any negative
    // transfer result.
    if (length > outBuff32k.size()) {
        return -1;
    }
    return vnt::usb_bulk_write(dev_hand, endpoint_out, as_chars(outBuff32k.data()), static_cast<int>(length),
                               timeout_ms);
}

int read_data(std::size_t length, int timeout_ms)
{
    // The read asks for length + 1 bytes, so that extra byte must still fit in inBuff32k; hence >=
    // and not >.
    if (length >= inBuff32k.size()) {
        return -1;
    }
    return vnt::usb_bulk_read(dev_hand, endpoint_in, as_chars(inBuff32k.data()), static_cast<int>(length + 1),
                              timeout_ms);
}

bool moved_whole(int count, std::size_t length)
{
    // Accepts length or length + 1, because data reads ask for one byte more than the phase holds.
    if (data_phase_complete(count, length)) {
        return true;
    }
    note_transfer_failure(count);
    return false;
}

bool moved_exactly(int count, std::size_t length)
{
    // Only an exact count passes. A 65-byte reply fails here as wrong_length.
    if (count >= 0 && static_cast<std::size_t>(count) == length) {
        return true;
    }
    note_transfer_failure(count);
    return false;
}

void note_transfer_failure(int count)
{
    // A negative count is a library error and is mapped by failure_of_result. Zero is no reply,
    // and any other count is the wrong length.
    if (count < 0) {
        note_link_failure(failure_of_result(count));
    } else {
        note_link_failure(count == 0 ? link_failure::no_reply : link_failure::wrong_length);
    }
}

}  // namespace vnt
