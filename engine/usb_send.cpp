#include "engine/usb_send.h"

#include "core/globals.h"
#include "engine/engine_events.h"
#include "engine/engine_messages.h"
#include "engine/engine_state.h"
#include "engine/job_lock.h"
#include "link/area_transfer.h"
#include "link/cusb.h"
#include "link/link_failure.h"
#include "link/link_lock.h"
#include "link/programmer_ports.h"
#include "link/transport.h"
#include "link/usb_binding.h"

namespace vnt {

namespace {

// The longest check time the monitor plans ahead (the hold-off after a
// firmware update). A planned time further away than this means the
// front end restarted the counter, and the plan is made anew.
constexpr std::uint32_t longest_hold_off_ms = 3000;
constexpr std::uint32_t check_period_ms = 1000;
constexpr std::uint32_t first_check_delay_ms = 500;

// ReadStatus(): 1 when nothing came back, 2 when the programmer answered
// something else than "Pass " (busy with its own work).
link_failure status_failure(std::uint32_t status)
{
    return status == 2 ? link_failure::refused : link_failure::no_reply;
}

}  // namespace

usb_send::usb_send(operator_desk& desk, engine_clock& clock) : desk_(desk), clock_(clock) {}

usb_send::~usb_send() { usb_Colse(); }

void usb_send::usb_load(first_check when)
{
    if (worker_.joinable())
        return;
    autoProgramFlag = 0;
    stopping_ = false;
    published_status_ = UsbConnectStatus;
    published_settling_ = settling_;
    worker_ = std::jthread([this, when](std::stop_token stop) { UsbWorkThreads(stop, when); });
}

void usb_send::usb_Colse()
{
    stopping_ = true;
    if (worker_.joinable()) {
        worker_.request_stop();
        worker_.join();
    }
    link_guard guard = lock_link();
    cusb.Close();
}

void usb_send::UsbWorkThreads(std::stop_token stop, first_check when)
{
    if (when == first_check::at_once) {
        busbTimerTemp = TimerMsCount + check_period_ms;
        check_link();
    } else {
        busbTimerTemp = TimerMsCount + first_check_delay_ms;
    }
    while (!stop.stop_requested()) {
        UsbConnentThreads();
        if (UsbConnectStatus == 1 && !stop.stop_requested()) {
            FuncEnable = 1;
            usb_send_read_function();
            FuncEnable = 0;
        }
        clock_.idle_unless_stopped(stop);
    }
}

void usb_send::mark_disconnected(link_failure why)
{
    connection_failure_ = why;
    UsbConnectStatus = 0;
    newUsb = 0;
    cusb.Close();
}

// The programmer left the bus during the command: the log says so under its
// failure line, and the front ends show it disconnected at once rather than
// at the next connection check (which finds it again once it is back).
void usb_send::lose_programmer()
{
    func_msg_add(txt::programmer_unplugged, 1);
    link_guard guard = lock_link();
    mark_disconnected(link_failure::unplugged);
}

// The front end prepares a command under the link lock and changes the job
// block under the job lock, so the monitor clears the offline control bytes
// under both, and marks itself settling before it lets go of the job lock:
// from then on until the firmware check and any update are over (the update
// sends the job block), the front end leaves the job block alone.
void usb_send::begin_settling()
{
    job_guard job = lock_job_block();
    settling_ = true;
    wusb.set_offline_ate(0);
    wusb.set_offline_trigger(0);
}

void usb_send::UsbConnentThreads()
{
    monitor_step();
    publish_connection();
}

void usb_send::publish_connection()
{
    const std::uint32_t status = UsbConnectStatus;
    const bool settling = settling_;
    const link_failure failure = connection_failure_;
    if (status == published_status_ && settling == published_settling_ && failure == published_failure_)
        return;
    published_status_ = status;
    published_settling_ = settling;
    published_failure_ = failure;
    wake_front_end(engine_event::connection);
}

void usb_send::monitor_step()
{
    const std::uint32_t now = TimerMsCount;
    if (busbTimerTemp > now + longest_hold_off_ms)
        busbTimerTemp = now;
    if (now <= busbTimerTemp)
        return;
    busbTimerTemp = now + check_period_ms;
    check_link();
}

void usb_send::check_link()
{
    if (FuncEnable != 0)
        return;

    if (newUsb == 0) {
        {
            link_guard guard = lock_link();
            if (!cusb.Connent()) {
                mark_disconnected(last_connect_failure());
                return;
            }
            if (const auto status = cusb.ReadStatus(); status != 0) {
                mark_disconnected(status_failure(status));
                return;
            }
            begin_settling();
            connection_failure_ = link_failure::none;
            UsbConnectStatus = 1;
            newUsb = 1;
            Usb_devChangeDownLoadFalg = 0;
        }
        publish_connection();
        offer_firmware_update(false);
        settling_ = false;
        return;
    }

    {
        link_guard guard = lock_link();
        usb_dev_handle* probe = open_dev();
        if (probe == nullptr) {
            mark_disconnected(link_failure::unplugged);
            return;
        }
        usb_close(probe);
        if (const auto status = cusb.ReadStatus(); status != 0) {
            mark_disconnected(status_failure(status));
            return;
        }
        connection_failure_ = link_failure::none;
        UsbConnectStatus = 1;
        newUsb = 1;
    }
    if (Usb_devChangeDownLoadFalg == 1) {
        {
            link_guard guard = lock_link();
            begin_settling();
        }
        publish_connection();
        offer_firmware_update(true);
        Usb_devChangeDownLoadFalg = 0;
        settling_ = false;
    }
}

void usb_send::usb_send_read_function()
{
    const std::uint32_t code = usb_send_func;
    if (code == cmd_none)
        return;
    autoProgramFlag = 0;
    downlod_off_time = 0;
    // What went wrong before is no cause of this command's failure.
    forget_link_failure();
    last_verify_difference = {};
    usb_send_func_bank = code;
    ++usb_send_func_taken;
    if (code <= last_command_code)
        usb_send_func_ret = static_cast<std::uint32_t>(run_command(code));
    // A reset leaves the bus by design.
    const bool resets = code == cmd_reset_to_boot || code == cmd_reset_to_app;
    if (!resets && last_link_failure() == link_failure::unplugged)
        lose_programmer();
    usb_send_func = cmd_none;
    wake_front_end(engine_event::command_end);
}

region_hooks usb_send::hooks()
{
    return {[this] { return usb_check_connent(); }, [](std::uint32_t v) { usb_progress_value = v; }};
}

std::int32_t usb_send::run_command(std::uint32_t code)
{
    const auto as_result = [](std::uint32_t r) { return static_cast<std::int32_t>(r); };
    switch (code) {
    case cmd_write_app: return as_result(usb_write_app(hooks()));
    case cmd_read_app: return as_result(usb_Read_app(hooks()));
    case cmd_write_app_option: return as_result(usb_write_app_option(maintenance_option_address, hooks()));
    case cmd_read_app_option: return as_result(usb_Read_app_option(maintenance_option_address, hooks()));
    case cmd_write_core: return as_result(usb_write_core_updata(hooks()));
    case cmd_write_secreg: return usb_ObjWriteOtpSecReg();
    case cmd_read_secreg: return usb_ObjReadOtpSecReg();
    case cmd_reset_to_boot: return as_result(cusb.SystemResetToBoot());
    case cmd_reset_to_app: return as_result(cusb.SystemResetToApp());
    case cmd_offline_download: return usb_download_user_data();
    case cmd_offline_check: return usb_upload_user_data();
    case cmd_auto: autoProgramFlag = 1; return usb_auto_obj_program();
    case cmd_erase: return usb_manual_obj_erase();
    case cmd_blank: return usb_manual_obj_blank();
    case cmd_program: return usb_manual_obj_program();
    case cmd_verify: return usb_manual_obj_verify();
    case cmd_read: return usb_manual_obj_read_data();
    case cmd_write_config: return usb_manual_obj_write_config();
    case cmd_read_config: return usb_manual_obj_read_config();
    case cmd_read_id: {
        func_msg_start(txt::read_id_start, 0);
        std::uint32_t id = 0;
        return as_result(usb_check_id(&id));
    }
    case cmd_read_pins: func_msg_start(txt::read_pins_start, 0); return as_result(usb_check_pins());
    case cmd_read_uid: return as_result(usb_read_uid());
    default: return 0;
    }
}

std::uint32_t usb_send::usb_check_connent() { return check_connection(); }

}  // namespace vnt
