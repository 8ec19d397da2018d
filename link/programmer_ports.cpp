/*
 * Keeps the front end's choice of programmer, walks libusb-0.1's bus list for devices with the
 * programmer's vendor and product IDs, and names each by its sysfs port path or, failing that, its
 * bus and device numbers. The choice sits under its own mutex, so a front end can set it without
 * waiting for a link exchange. The listing rescans the bus, connects to each ID in turn through
 * connect_programmer, asks for the version and closes again.
 */
#include "link/programmer_ports.h"

#include <usb.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "core/globals.h"
#include "link/cusb.h"
#include "link/link_failure.h"
#include "link/link_lock.h"
#include "link/port_path.h"
#include "link/transport.h"
#include "link/usb_binding.h"
#include "link/version_reply.h"

namespace vnt {

namespace {

// Written by a front end's thread, read by whoever connects.
std::mutex choice_mutex;
// Both the chosen ID and the first-free switch are read and written only under choice_mutex.
std::string chosen;
bool first_free = false;

bool is_programmer(const struct usb_device* dev)
{
    return dev->descriptor.idVendor == programmer_vendor_id && dev->descriptor.idProduct == programmer_product_id;
}

}  // namespace

void choose_programmer(std::string id)
{
    std::lock_guard lock(choice_mutex);
    chosen = std::move(id);
}

std::string chosen_programmer()
{
    std::lock_guard lock(choice_mutex);
    return chosen;
}

void take_first_free_programmer(bool on)
{
    std::lock_guard lock(choice_mutex);
    first_free = on;
}

bool takes_first_free_programmer()
{
    std::lock_guard lock(choice_mutex);
    return first_free;
}

// atoi turns the bus folder name "001" into 1.
usb_address usb_address_of(const struct usb_device* dev)
{
    // libusb-0.1 names a bus by its number ("001").
    return {std::atoi(dev->bus->dirname), dev->devnum};
}

std::string programmer_id(const struct usb_device* dev)
{
    const usb_address at = usb_address_of(dev);
    if (auto path = usb_port_path(usb_sysfs_root(), at.busnum, at.devnum))
        return *path;
    // Fallback: bus 1, device 5 gives "001:005".
    char numbers[16];
    std::snprintf(numbers, sizeof(numbers), "%03d:%03d", at.busnum, at.devnum);
    return numbers;
}

std::string connected_programmer_id()
{
    // A chosen ID is returned as it stands, whether or not that programmer is connected.
    if (std::string id = chosen_programmer(); !id.empty())
        return id;
    const usb_address at = last_connected_address();
    // Device number 0 is the default before any connection, so there is no ID to find.
    if (at.devnum == 0)
        return {};
    link_guard guard = lock_link();
    return usb_port_path(usb_sysfs_root(), at.busnum, at.devnum).value_or("");
}

std::vector<programmer_port> programmer_ports()
{
    link_guard guard = lock_link();
    std::vector<programmer_port> ports;
    // No rescan here: the list is whatever the last usb_find_busses and usb_find_devices left.
    for (usb_bus* bus = vnt::usb_get_busses(); bus != nullptr; bus = bus->next)
        for (struct usb_device* dev = bus->devices; dev != nullptr; dev = dev->next)
            if (is_programmer(dev))
                ports.push_back({programmer_id(dev), dev});
    return ports;
}

std::vector<std::string> attached_programmer_ids()
{
    link_guard guard = lock_link();
    // The rescan makes programmers plugged in or moved since the last scan appear.
    vnt::usb_init();
    vnt::usb_find_busses();
    vnt::usb_find_devices();
    std::vector<std::string> ids;
    for (const auto& port : programmer_ports())
        ids.push_back(port.id);
    return ids;
}

struct usb_device* find_programmer(std::string_view id)
{
    link_guard guard = lock_link();
    for (usb_bus* bus = vnt::usb_get_busses(); bus != nullptr; bus = bus->next)
        for (struct usb_device* dev = bus->devices; dev != nullptr; dev = dev->next)
            // Only a choice costs a look into sysfs.
            if (is_programmer(dev) && (id.empty() || programmer_id(dev) == id))
                return dev;
    return nullptr;
}

usb_dev_handle* open_programmer(std::string_view id)
{
    struct usb_device* dev = find_programmer(id);
    return dev != nullptr ? vnt::usb_open(dev) : nullptr;
}

std::vector<attached_programmer> list_attached_programmers()
{
    link_guard guard = lock_link();
    std::vector<attached_programmer> listed;
    // Only the IDs are used below, since each connect_programmer scans the bus afresh.
    for (const std::string& id : attached_programmer_ids()) {
        // The kept failure holds only the first cause, so it is cleared before each programmer to
        // reflect that programmer alone.
        forget_link_failure();
        attached_programmer& entry = listed.emplace_back();
        entry.id = id;
        if (!connect_programmer(id)) {
            // Only a claim refused with EBUSY is busy; an unplugged or unclaimable programmer
            // counts as not answering.
            entry.availability = last_link_failure() == link_failure::in_use ? programmer_availability::busy
                                                                             : programmer_availability::no_answer;
            continue;
        }
        // The outer guard keeps inBuff64 intact from the version reply until it is parsed.
        if (cusb.ReadVersions() == 0) {
            const version_reply reply = read_version_reply(inBuff64);
            if (check_version_reply(reply) == version_fault::none)
                entry.version = reply.version;
        }
        // A connected programmer whose version did not arrive or failed the check is shown as not
        // answering.
        if (entry.version.empty())
            entry.availability = programmer_availability::no_answer;
        cusb.Close();
    }
    // Clearing again keeps the listing's failures from being taken as the cause of a later
    // command.
    forget_link_failure();
    return listed;
}

}  // namespace vnt
