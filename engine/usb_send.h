// The operation engine: one worker thread that watches the USB connection
// and runs the command a front end hands over in `usb_send_func`, the chip
// operations, the ID, pin and UID checks, the offline job transfers and the
// programmer firmware update offered on connect.
//
// Operations run on the worker thread and report through `msglist` and
// `usb_progress_value`; their results land in `usb_send_func_ret`. Each of
// these changes, and each change of the connection, calls the front end's
// wake-up hook (engine_events.h). The
// preparation (check_app_work_download, prepare.h) runs on the front end's
// thread before a chip command is handed over.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <thread>

#include "core/write_protect.h"
#include "engine/engine_clock.h"
#include "engine/operator_desk.h"
#include "engine/texts.h"
#include "link/cusb.h"
#include "link/link_failure.h"
#include "link/region_transfer.h"

namespace vnt {

// Result of a security-register operation on a chip without them.
inline constexpr std::int32_t no_security_registers = 20;

class usb_send {
public:
    // `desk` answers the worker's questions (on the worker thread; a front
    // end with its own thread hands them over with a question_relay).
    usb_send(operator_desk& desk, engine_clock& clock);
    ~usb_send();
    usb_send(const usb_send&) = delete;
    usb_send& operator=(const usb_send&) = delete;

    // When the monitor's first connection check comes: half a second after
    // the start, as the window has it, or at once for a front end that has
    // nothing to show before the programmer answers.
    enum class first_check { after_half_second, at_once };

    // Starts the worker thread.
    void usb_load(first_check when = first_check::after_half_second);
    // Stops the worker without waiting for a running operation to finish
    // its long waits, then closes the link.
    void usb_Colse();
    bool running() const { return worker_.joinable(); }
    // True from a new connection until its firmware check and any update
    // are over; a front end starts nothing meanwhile.
    bool settling() const { return settling_; }
    // Why the programmer does not count as connected: unplugged (none on
    // the bus), in_use (another program holds it), refused (its status
    // answer was not "Pass ": busy), no_reply, claim_failed; none while connected.
    link_failure connection_failure() const { return connection_failure_; }

    // One monitor step and one dispatch step, as the worker loop runs them.
    void UsbConnentThreads();
    void usb_send_read_function();

    // 0 connected and ready; 1 not connected; 2 busy. Posts the reason.
    std::uint32_t usb_check_connent();

    // Chip operations; 0 success, else the failing step (see chip_operations.cpp).
    std::int32_t usb_manual_obj_erase();
    std::int32_t usb_manual_obj_blank();
    std::int32_t usb_manual_obj_program();
    std::int32_t usb_manual_obj_verify();
    std::int32_t usb_manual_obj_read_data();
    std::int32_t usb_manual_obj_write_config();
    std::int32_t usb_manual_obj_read_config();
    std::int32_t usb_manual_obj_verify_config();
    std::int32_t usb_ObjWriteOtpSecReg();
    std::int32_t usb_ObjReadOtpSecReg();
    std::int32_t usb_auto_obj_program();

    // Late-reply timeouts in milliseconds, by chip size.
    std::uint32_t get_type_chip_erase_time() const;
    std::uint32_t get_type_chip_blank_time() const;
    std::uint32_t get_AT24_chip_Program_time() const;

    // ID, pin and UID checks.
    std::uint32_t usb_check_id(std::uint32_t* id);
    std::uint32_t usb_Read_ID_Handler();
    std::uint32_t usb_check_pins();
    std::uint32_t usb_read_uid();

    // Offline job storage in the programmer.
    std::int32_t usb_download_user_data();
    std::int32_t usb_upload_user_data();

    // Firmware version check and update offer; `device_change` selects the
    // wording after a chip selection rather than a connect.
    void offer_firmware_update(bool device_change);

    // The texts and progress values of a single operation.
    struct operation_frame;
    // What an operation writes on the chip, for the write-protect check.
    enum class chip_writes : std::uint8_t { nothing, whole_chip, image };

    // Connection-check time and the automatic-sequence mode flag.
    std::uint32_t busbTimerTemp = 0;
    std::uint32_t autoProgramFlag = 0;

private:
    using late_reply_partner = std::uint32_t (cusb_def::*)(std::uint32_t);

    void UsbWorkThreads(std::stop_token stop, first_check when);
    void monitor_step();
    void check_link();
    void publish_connection();
    std::int32_t run_command(std::uint32_t code);
    region_hooks hooks();
    void mark_disconnected(link_failure why);
    void lose_programmer();
    void begin_settling();
    void run_firmware_update(bool device_change);

    // Pieces of the chip operations (chip_operations.cpp).
    using operation_body = std::int32_t (usb_send::*)(const operation_frame&);
    using operation_tail = std::int32_t (usb_send::*)();
    using block_step = std::function<std::int32_t(std::uint32_t block_start)>;
    // A failing step's result (0 none) or the first differing register index (-1 none).
    struct secreg_outcome {
        std::int32_t failure = 0;
        std::int64_t difference = -1;
    };

    bool in_sequence() const { return autoProgramFlag == 1; }
    std::int32_t run_framed(const operation_frame& frame, operation_body body, operation_tail tail);
    std::int32_t begin_single(const operation_frame& frame);
    std::int32_t finish_single(const operation_frame& frame);
    std::int32_t body_failure(const operation_frame& frame);
    // body_failure() for the block transfer at `address` that returned `result`.
    std::int32_t block_failure(const operation_frame& frame, std::uint32_t address, std::uint32_t result);
    std::int32_t each_block(std::uint32_t length, const operation_frame& frame, std::uint32_t sequence_base,
                            std::uint32_t sequence_span, const block_step& step);
    std::int32_t erase_body(const operation_frame& frame);
    std::int32_t blank_body(const operation_frame& frame);
    std::int32_t program_body(const operation_frame& frame);
    std::int32_t verify_body(const operation_frame& frame);
    std::int32_t read_body(const operation_frame& frame);
    // One pass of Read Chip: each block read is handed to `take` under the link lock.
    using block_sink = std::function<void(std::uint32_t block_start, std::span<const std::uint8_t> bytes)>;
    std::int32_t read_pass(const operation_frame& frame, const block_sink& take);
    std::int32_t write_config_body(const operation_frame& frame);
    std::int32_t read_config_body(const operation_frame& frame);
    std::int32_t reopen_chip(std::int32_t failure);
    std::int32_t close_single(std::int32_t failure);
    bool open_chip();
    bool close_chip();
    std::uint32_t smart_length();
    std::uint32_t verify_span();
    std::uint32_t wait_late_reply(late_reply_partner partner, std::uint32_t timeout_ms);
    std::uint32_t rescue_late_i2c(std::uint32_t result, late_reply_partner partner);
    secreg_outcome write_secreg_exchange();
    secreg_outcome compare_secreg_exchange();
    secreg_outcome read_secreg_exchange();
    std::int32_t secreg_tail(std::int32_t reopen_failure, std::int32_t close_failure, const bi_text& fail,
                             secreg_outcome (usb_send::*exchange)());
    std::int32_t program_secreg_tail();
    std::int32_t verify_secreg_tail();
    std::int32_t read_secreg_tail();
    std::int32_t open_for_secreg(const bi_text& start, const bi_text& fail);
    // The pin test until the pins make contact or the operator gives up;
    // 0 go on, 1 stop. For an EEPROM, which has no ID, an empty socket ends it.
    std::int32_t pin_contact_check();
    // pin_contact_check() before an EEPROM command, when the job checks pins.
    std::int32_t eeprom_presence_check();
    std::int32_t auto_step(std::size_t step, std::uint32_t progress, std::int32_t (usb_send::*operation)(),
                           const bi_text& ok, const bi_text& fail);
    std::int32_t auto_write_config();
    std::int32_t verify_user_area(std::uint32_t progress_base, std::uint32_t progress_divisor);
    address_range written_range(chip_writes writes);
    // True when the blocks in `written` are protected and stay so (the
    // reason posted); clears the protection for this run when the desk says so.
    bool write_protect_stops(const address_range& written);
    std::optional<register_values> read_chip_registers();

    operator_desk& desk_;
    engine_clock& clock_;
    std::jthread worker_;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> settling_{false};
    std::atomic<link_failure> connection_failure_{link_failure::unplugged};
    // The running automatic sequence has erased the chip (worker only).
    bool erased_in_sequence_ = false;
    // The connection state the front end was last woken for (monitor only).
    std::uint32_t published_status_ = 0;
    bool published_settling_ = false;
    link_failure published_failure_ = link_failure::unplugged;
};

}  // namespace vnt
