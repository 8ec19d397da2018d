// Choosing among several programmers on the bus. A programmer's ID is its
// USB port path (port_path.h), looked up in the sysfs of the bound library's
// bus from the bus and device numbers the library gives; it stays the same
// across a replug into the same port and across the programmer's own resets.
// Without a chosen ID the link uses the first programmer in bus order.
// Call the bus functions under the link lock, as every use of the link.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "link/link_failure.h"

struct usb_device;
struct usb_dev_handle;

namespace vnt {

// The front ends' choice; "" returns to the first programmer in bus order.
// Takes effect at the next connection.
void choose_programmer(std::string id);
std::string chosen_programmer();
// Without a choice, connect to the first programmer in bus order that no
// other program has claimed (the window, so that a second window works beside
// the first) rather than to the first in bus order (the command line, whose
// scripts name the programmer they mean).
void take_first_free_programmer(bool on);
bool takes_first_free_programmer();

// A device's bus and device numbers, as libusb-0.1 gives them.
struct usb_address {
    int busnum = 0;
    int devnum = 0;
    bool operator==(const usb_address&) const = default;
};
usb_address usb_address_of(const struct usb_device* dev);

// The ID of a device on the bus list; "<bus>:<device>" ("001:005") when sysfs
// does not know it.
std::string programmer_id(const struct usb_device* dev);

struct programmer_port {
    std::string id;
    struct usb_device* device = nullptr;
};
// The programmers on the bus list as the library last scanned it, in bus order.
std::vector<programmer_port> programmer_ports();
// Scans the bus anew (binding the library if need be): the IDs in bus order.
std::vector<std::string> attached_programmer_ids();

// The programmer with that ID on the bus list, or the first in bus order
// for ""; none when it is not there.
struct usb_device* find_programmer(std::string_view id);
// Opens it; none when it is not on the bus list or its open failed.
usb_dev_handle* open_programmer(std::string_view id);

// cusb.Connent() on the programmer with that ID ("": the first in bus order);
// Connent itself connects to the chosen one, without a choice to the first
// in bus order or the first free one (take_first_free_programmer).
bool connect_programmer(std::string_view id);
// Why the last connect_programmer() failed: unplugged when no programmer was
// found or opened, in_use when another program holds it, claim_failed; none
// after it connected.
link_failure last_connect_failure();

// The numbers of the programmer the link last connected to, kept after it
// closed; zero before any. Its ID is a look into sysfs away (port_path.h),
// which the connection itself leaves out. The listing below connects to each
// programmer in turn.
usb_address last_connected_address();
// The ID of the programmer the link last connected to: the chosen one, else
// its port path; empty before any connection or when sysfs does not know it.
std::string connected_programmer_id();

// What the listing of attached programmers shows of each.
enum class programmer_availability { ready, busy, no_answer };
struct attached_programmer {
    std::string id;
    programmer_availability availability = programmer_availability::ready;
    std::string version;  // firmware version ("1.23") when ready
};
// Connects to each programmer in turn, asks its version and closes it
// again; a programmer another process has claimed is busy. Leaves the link
// closed.
std::vector<attached_programmer> list_attached_programmers();

}  // namespace vnt
