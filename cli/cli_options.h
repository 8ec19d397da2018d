// Command line of vnt561-cli: options (before or after the command, as
// "--name value" or "--name=value"), the command and its arguments.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/auto_items.h"
#include "engine/operator_desk.h"

namespace vnt::cli {

struct options {
    std::filesystem::path app_dir;
    std::optional<std::string> device;
    std::optional<std::uint8_t> language;  // 0 English, 1 Chinese
    bool sim = false;
    std::string libusb;
    std::optional<std::string> programmer;         // its ID (USB port path); nothing: the first in bus order
    std::optional<std::filesystem::path> project;  // a saved job opened before the command, as the window opens it
    std::optional<std::filesystem::path> image;    // save-project: the image the project holds
    id_answer on_id_mismatch = id_answer::end;
    pins_answer on_pins = pins_answer::cancel;
    std::optional<bool> pin_check;  // the pin test before chip commands for this run; nothing: the stored option
    bool update = false;
    bool read_twice = false;                // read: two passes compared block by block
    bool unprotect = false;                 // clear a chip's write protection for this run
    std::optional<app::item_choice> steps;  // the Auto items for this run; nothing: the chip's defaults
    bool json = false;                      // standard output: JSON lines (json_text.h)
    std::vector<std::string> programmers;   // gang: the programmers' IDs; empty: every one attached
    struct socket_share {
        unsigned index = 0;  // from 0
        unsigned count = 1;
    };
    std::optional<socket_share> socket;    // a gang's worker: its socket's share of the serial numbers
    std::vector<std::string> worker_args;  // gang: the command line of its workers (worker_arguments)
    bool mass = false;                     // auto: one chip after another as they are inserted
    std::optional<std::uint32_t> count;    // --mass: stop after this many good chips (per socket)
    bool help = false;
    bool version = false;
    std::string command;
    std::vector<std::string> arguments;
};

// The option value that gives this answer ("abort", "retest", ...).
std::string_view answer_name(id_answer answer);
std::string_view answer_name(pins_answer answer);

// "read -": the image goes to standard output.
bool image_to_standard_output(const options& opts);

// The name of an Auto item in --steps.
std::string_view step_name(app::auto_item item);

// A gang's worker command line: `args` without the word "gang" and the
// --programmers option (the worker adds what makes it one worker).
std::vector<std::string> worker_arguments(std::span<const std::string_view> args);

// The options, or the message that explains what is wrong. With --help or
// --version no command is needed.
std::variant<options, std::string> parse_options(std::span<const std::string_view> args);

}  // namespace vnt::cli
