// Connection, status poll and version query.
#include <atomic>
#include <cerrno>
#include <mutex>

#include "core/globals.h"
#include "link/command_exchange.h"
#include "link/cusb.h"
#include "link/link_failure.h"
#include "link/link_lock.h"
#include "link/packet.h"
#include "link/programmer_ports.h"
#include "link/transport.h"
#include "link/usb_binding.h"

namespace vnt {

cusb_def cusb;

namespace {

// Vendor requests sent after configuration; their answers are not used.
constexpr int vendor_in_request_type = 0xC0;
constexpr int vendor_request = 14;
constexpr int control_timeout_ms = 1000;

// Written when the link connects, read by a front end's thread.
std::mutex connected_mutex;
usb_address last_connected;
std::atomic<link_failure> connect_failure{link_failure::unplugged};

// A connect that found the link still open must not leave that handle
// behind; then the bus is looked at afresh.
void close_and_scan_bus()
{
    cusb.Close();
    vnt::usb_init();
    vnt::usb_find_busses();
    vnt::usb_find_devices();
}

// Opens and claims `device` (nullptr: none found) and greets it; the caller
// holds the link lock.
bool connect_device(struct usb_device* device)
{
    dev_hand = device != nullptr ? vnt::usb_open(device) : nullptr;
    if (dev_hand == nullptr) {
        connect_failure = link_failure::unplugged;
        return false;
    }
    int setup = vnt::usb_set_configuration(dev_hand, 1);
    if (setup >= 0) {
        setup = vnt::usb_claim_interface(dev_hand, 0);
    }
    if (setup < 0) {
        // EBUSY: another program holds the programmer.
        connect_failure = setup == -EBUSY ? link_failure::in_use : link_failure::claim_failed;
        note_link_failure(connect_failure);
        cusb.Close();
        return false;
    }
    vnt::usb_control_msg(dev_hand, vendor_in_request_type, vendor_request, 2, 0,
                         reinterpret_cast<char*>(outBuff32k.data()), 1, control_timeout_ms);
    vnt::usb_control_msg(dev_hand, vendor_in_request_type, vendor_request, 1, 0,
                         reinterpret_cast<char*>(inBuff32k.data()), 1, control_timeout_ms);
    connect_failure = link_failure::none;
    std::lock_guard lock(connected_mutex);
    last_connected = usb_address_of(device);
    return true;
}

}  // namespace

bool cusb_def::Connent()
{
    const std::string id = chosen_programmer();
    if (!id.empty() || !takes_first_free_programmer())
        return connect_programmer(id);
    link_guard guard = lock_link();
    close_and_scan_bus();
    // A claim is the only sure test of a programmer being free: another
    // program may claim one between a look and a connection.
    connect_failure = link_failure::unplugged;  // none on the bus
    for (const auto& port : programmer_ports())
        if (connect_device(port.device))
            return true;
    return false;
}

bool connect_programmer(std::string_view id)
{
    link_guard guard = lock_link();
    close_and_scan_bus();
    return connect_device(find_programmer(id));
}

link_failure last_connect_failure() { return connect_failure; }

usb_address last_connected_address()
{
    std::lock_guard lock(connected_mutex);
    return last_connected;
}

bool cusb_def::Close()
{
    link_guard guard = lock_link();
    if (dev_hand == nullptr) {
        return false;
    }
    vnt::usb_close(dev_hand);
    dev_hand = nullptr;
    return true;
}

std::uint32_t cusb_def::ReadStatus()
{
    link_guard guard = lock_link();
    musb.begin(usbStCmd);
    if (!send_header(100)) {
        return 1;
    }
    if (!read_valid_reply(1000)) {
        return 1;
    }
    return reply_is_pass() ? 0 : 2;
}

std::uint32_t cusb_def::ReadVersions()
{
    link_guard guard = lock_link();
    musb.begin(usbRxCmd);
    musb.set_group(group_version);
    musb.parameters()[0] = 1;  // programmer number
    return single_reply_exchange(100, 300, reply_check::any) == 0 ? 0 : 1;
}

}  // namespace vnt
