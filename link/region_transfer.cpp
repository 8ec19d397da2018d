/*
 * Writes and reads whole flash regions (core, application, application copy, job option block) one
 * block at a time, moving data between the program's buffers and outBuff32k or inBuff32k. Each
 * region first asks the optional connection hook, and each write erases the whole range before any
 * block goes out. The link lock is held for one block at a time, so the window thread's short
 * exchanges can run between blocks, and progress is reported through an optional hook with the
 * lock released.
 */
#include "link/region_transfer.h"

#include <algorithm>
#include <span>

#include "core/globals.h"
#include "link/area_transfer.h"
#include "link/cusb.h"
#include "link/link_lock.h"

namespace vnt {
namespace {

constexpr std::uint32_t job_block_length = wusb_def::record_size;
constexpr std::uint32_t block_length = block_size;

// Without a hook the connection counts as good.
std::uint32_t check(const region_hooks& hooks) { return hooks.check_connection ? hooks.check_connection() : 0; }

void report(const region_hooks& hooks, std::uint32_t value)
{
    if (hooks.progress) {
        hooks.progress(value);
    }
}

std::uint32_t write_region(const region_hooks& hooks, std::uint32_t address, std::span<const std::uint8_t> source)
{
    if (const std::uint32_t result = check(hooks); result != 0) {
        return result;
    }
    const auto length = static_cast<std::uint32_t>(source.size());
    // Any erase failure is reported as 3, whatever CoreErase returned.
    if (cusb.CoreErase(address, address + length) != 0) {
        return 3;
    }
    // A 64 KiB region at address A goes as two blocks, [A, A+0x8000) and [A+0x8000, A+0x10000),
    // each with the whole length as total.
    for (std::uint32_t offset = 0; offset < length; offset += block_length) {
        // The guard spans filling outBuff32k and sending it, so no other exchange can overwrite
        // the buffer in between.
        link_guard guard = lock_link();
        std::ranges::copy(source.subspan(offset, block_length), outBuff32k.begin());
        const std::uint32_t block = address + offset;
        // The first failing block's result ends the region; blocks already written stay written.
        if (const std::uint32_t result = cusb.CoreWrit(block, block + block_length, length); result != 0) {
            return result;
        }
    }
    return 0;
}

// The application image is the first app_area_length bytes of app_buff.
std::span<const std::uint8_t> app_image() { return std::span<const std::uint8_t>(app_buff).first(app_area_length); }

}  // namespace

std::uint32_t usb_write_core_updata(const region_hooks& hooks)
{
    return write_region(hooks, core_area_address, mainCore_buff);
}

std::uint32_t usb_write_app(const region_hooks& hooks) { return write_region(hooks, app_area_address, app_image()); }

std::uint32_t usb_write_app2(const region_hooks& hooks)
{
    return write_region(hooks, app_copy_area_address, app_image());
}

std::uint32_t usb_Read_app(const region_hooks& hooks)
{
    if (const std::uint32_t result = check(hooks); result != 0) {
        return result;
    }
    report(hooks, 1);
    for (std::uint32_t offset = 0; offset < app_area_length; offset += block_length) {
        link_guard guard = lock_link();
        const std::uint32_t block = app_area_address + offset;
        if (const std::uint32_t result = cusb.CoreRead(block, block + block_length, app_area_length); result != 0) {
            return result;
        }
        // The block is copied out before unlocking, since the next exchange reuses inBuff32k.
        std::copy_n(inBuff32k.begin(), block_length, app_buff.begin() + offset);
        // The progress hook runs without the lock, so the front end's callback cannot stall other
        // exchanges.
        guard.unlock();
        report(hooks, offset / 655);
    }
    report(hooks, 90);
    return 0;
}

std::uint32_t usb_write_app_option(std::uint32_t address, const region_hooks& hooks)
{
    if (const std::uint32_t result = check(hooks); result != 0) {
        return result;
    }
    report(hooks, 1);
    if (cusb.WorkErase(address, address + job_block_length) != 0) {
        return 3;
    }
    report(hooks, 25);
    link_guard guard = lock_link();
    // The job record is copied into outBuff32k under the guard, right before the write that sends
    // it.
    std::ranges::copy(wusb.bytes(), outBuff32k.begin());
    if (const std::uint32_t result = cusb.WorkWrit(address, address + job_block_length, job_block_length);
        result != 0) {
        return result;
    }
    guard.unlock();
    report(hooks, 98);
    return 0;
}

std::uint32_t usb_Read_app_option(std::uint32_t address, const region_hooks& hooks)
{
    if (const std::uint32_t result = check(hooks); result != 0) {
        return result;
    }
    report(hooks, 1);
    link_guard guard = lock_link();
    if (const std::uint32_t result = cusb.WorkRead(address, address + job_block_length, job_block_length);
        result != 0) {
        return result;
    }
    // The block is saved before the guard is released, since the next exchange overwrites
    // inBuff32k.
    std::copy_n(inBuff32k.begin(), job_block_length, option1_buff.begin());
    guard.unlock();
    report(hooks, 99);
    return 0;
}

}  // namespace vnt
