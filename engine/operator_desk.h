// The questions the worker puts to the operator while an operation or the
// connection monitor runs: the firmware update offer, a chip ID that differs
// from the database, and pins without contact. A front end implements this
// interface; the worker calls it between two link exchanges (never holding
// the link lock) and waits for the answer.
#pragma once

#include <cstdint>
#include <string>

#include "core/message_box_text.h"
#include "engine/id_save.h"

namespace vnt {

// The two-line question box: title and two lines; the answer (OK, or
// Cancel and closed) is what confirm() returns.
using msgData_def = message_box_text;

enum class id_answer : std::uint8_t {
    end = 1,   // abort the operation
    skip = 2,  // continue with this chip
    save = 3,  // store the read ID in the database, then continue
};

enum class pins_answer : std::uint8_t {
    retest = 1,
    cancel = 2,
    ignore = 3,
};

struct id_question {
    std::uint32_t read_id = 0;
    std::uint32_t database_id = 0;
    bool save_enabled = false;  // only when the database holds no ID yet
};

// A chip whose status registers protect part of what the operation writes.
struct unprotect_question {
    std::string protect_bits;  // "BP0=1, BP2=1"
    std::string range_words;   // "upper 1/8 protected: 700000-7FFFFF", in the job's language
};

struct pins_question {
    std::uint8_t pin_map = 0;  // bit i set: socket position i + 1 makes contact
    std::uint8_t chip_type = 0;
    std::uint8_t pin_count = 0;
};

class operator_desk {
public:
    virtual ~operator_desk() = default;

    // Shows the two-line box and returns true for OK.
    virtual bool confirm(const msgData_def& question) = 0;
    virtual id_answer ask_id_mismatch(const id_question& question) = 0;
    virtual pins_answer ask_pins(const pins_question& question) = 0;
    // True: clear the protection for this run and go on. A desk that cannot
    // ask leaves the chip as it is and the operation stops.
    virtual bool ask_unprotect(const unprotect_question&) { return false; }
    // After a `save` answer: stores the read ID as the selected chip's
    // database ID (record, job block and database file). A front end with
    // its own thread does it there, where it owns the records.
    virtual void store_read_id(std::uint32_t id) { save_read_id(id); }
};

// The answers of a closed dialog: Cancel, END, Cancel.
class closed_desk final : public operator_desk {
public:
    bool confirm(const msgData_def&) override { return false; }
    id_answer ask_id_mismatch(const id_question&) override { return id_answer::end; }
    pins_answer ask_pins(const pins_question&) override { return pins_answer::cancel; }
    void store_read_id(std::uint32_t) override {}
};

}  // namespace vnt
