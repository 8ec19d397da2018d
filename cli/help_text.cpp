/*
 * Assembles the --help text from fixed sections and a commands list generated from
 * command_table(), and supplies the --version line and the hint after a command-line error.
 * build_help lays out usage, description, options, the commands and closing_part. It then splices
 * gang_part and json_part in just ahead of the "Exit status:" section, so they follow the general
 * notes but come before exit status, environment and example. help_text builds the text once on
 * first use and then returns the same string. The section strings are wrapped by hand, and their
 * alignment has to match name_column.
 */
#include "cli/help_text.h"

#include "cli/command_table.h"

namespace vnt::cli {

namespace {

// The column, counted from 0, where every description starts. entry pads command names to it, and
// the hand-written options and environment lines use the same column ("  --device NAME" is 15
// characters followed by 11 spaces), so generated and written lines line up. Changing it means
// re-aligning those sections and their 26-space continuation lines.
constexpr std::size_t name_column = 26;

// One line of the commands list: two spaces, the name with its arguments, then the summary from
// name_column on, ending in a newline.
std::string entry(std::string_view left, std::string_view right)
{
    std::string line = "  " + std::string(left);
    // Pads to name_column when at least one space would remain between name and summary; otherwise
    // the summary moves to the next line, indented to the column. Example: "  read FILE" is 11
    // characters and 12 < 26, so 15 spaces follow; a 24-character line gives 25, which is not
    // below 26, so it breaks and a name never touches its summary.
    line += line.size() + 1 < name_column ? std::string(name_column - line.size(), ' ')
                                          : "\n" + std::string(name_column, ' ');
    // The summary is appended unchanged, so a newline inside it would start its next line at
    // column 0 rather than under the summary.
    return line + std::string(right) + "\n";
}

// Hand-aligned to name_column, with continuation lines indented 26 spaces. It follows the
// description directly and has no leading blank line; it ends in a newline, so the "\nCommands:\n"
// that follows leaves one blank line before the commands heading.
constexpr std::string_view options_part =
    "Options:\n"
    "  --device NAME           select the chip by its full name (\"W25Q64JV [SOP8]\")\n"
    "                          or type name (W25Q64JV), in any letter case; the\n"
    "                          selection is remembered for the next run\n"
    "  --lang en|zh            language of the messages (remembered)\n"
    "  --app-dir DIR           data folder: device database, firmware, settings\n"
    "  --sim                   use the programmer simulator built with this program\n"
    "  --libusb FILE           bind this libusb-0.1 library (default libusb-0.1.so.4)\n"
    "  --programmer ID         run on the programmer with this ID, its USB port\n"
    "                          path as \"programmers\" lists it (1-2.3); default:\n"
    "                          the first programmer in bus order\n"
    "  --project FILE          open the project FILE before the command, as the\n"
    "                          window opens one: its chip, image and settings\n"
    "  --image FILE            save-project: the image the project holds\n"
    "  --on-id-mismatch abort|skip|save\n"
    "                          answer when the chip ID differs from the database\n"
    "                          (default abort; save stores the read ID in the\n"
    "                          database when it holds none)\n"
    "  --on-pins retest|cancel|ignore\n"
    "                          answer when socket pins lack contact (default\n"
    "                          cancel; retest tests three more times, then cancels)\n"
    "  --pin-check on|off      test the socket pins before each chip command of this\n"
    "                          run (default: the stored option, shipped on); an\n"
    "                          I2C or Microwire EEPROM fails in an empty socket\n"
    "  --update yes|no         accept a programmer firmware update (default no)\n"
    "  --read-twice            read: read the chip twice and compare; when the two\n"
    "                          reads differ (an unstable contact) nothing is saved\n"
    "  --unprotect             when the chip's status registers write-protect what\n"
    "                          erase or program would change, clear the protection\n"
    "                          for this run (the job keeps its register values);\n"
    "                          without it such a run stops and names the bits\n"
    "  --steps LIST            the steps of this run, a comma-separated list of\n"
    "                          erase, blank, program, verify, config (write the\n"
    "                          configuration registers) and secreg (write the\n"
    "                          security registers); the main array is always part\n"
    "                          of the job (default: see Steps below)\n"
    "  --json                  standard output: one JSON object per line (see JSON\n"
    "                          output below); the text goes to standard error\n"
    "  --programmers IDS       gang: the programmers to run on, IDs separated by\n"
    "                          commas (default: every one attached)\n"
    "  --socket I/N            (set by gang for its workers) socket I, from 0, of\n"
    "                          N: its share of the serial numbers\n"
    "  --mass                  auto, gang auto: mass production, one chip after\n"
    "                          another as they are put in (see Mass production)\n"
    "  --count N               --mass: stop after N good chips (in a gang: N per\n"
    "                          socket); without it the run goes on until\n"
    "                          interrupted\n"
    "  -h, --help              show this help and exit\n"
    "  -V, --version           show the version and exit\n"
    "Options may also be written --name=value, and may follow the command;\n"
    "\"--\" ends them.\n";

// Everything after the commands list, from Steps to Example. It starts with "\n" to leave a blank
// line after the last entry. It must keep the heading "Exit status:" preceded by a newline,
// because build_help inserts the gang and JSON sections at that text; if the heading changes, find
// returns npos and std::string::insert throws std::out_of_range on the first call of help_text.
constexpr std::string_view closing_part =
    "\n"
    "Steps:\n"
    "  \"auto\" runs the chosen steps in one opening of the chip; program, verify,\n"
    "  read and offline-download include the security registers when secreg is on.\n"
    "  Choosing a chip (--device, or the one remembered) turns on the steps the\n"
    "  chip supports except blank and config, sets the normal SPI clock (21 MHz)\n"
    "  and fills the image buffer with FF. Loading an image shorter than chip plus\n"
    "  security registers turns secreg off, so the registers keep their contents;\n"
    "  \"--steps ...,secreg\" writes them anyway. Without FILE, \"auto\" runs only\n"
    "  steps that neither program nor verify (erase, blank, config).\n"
    "\n"
    "Programming and verifying:\n"
    "  verify compares every byte the file covers (in whole 32 KiB blocks), and\n"
    "  the security registers when secreg is on. program writes the file (on a\n"
    "  chip above 64 KiB only up to the last 64 KiB block that holds data), then\n"
    "  verifies as verify does, and passes only when both pass: programming a\n"
    "  chip that still holds other data, without erasing it first, fails.\n"
    "  \"auto\" verifies only when verify is among its steps; after its erase\n"
    "  step it verifies what the program step wrote.\n"
    "\n"
    "Projects:\n"
    "  \"save-project FILE\" saves the chosen chip (--device, or the one\n"
    "  remembered), the image of --image (else the chip's blank buffer) and the\n"
    "  settings, serial numbers included, as a project file the window opens.\n"
    "  --project FILE opens such a file (the window's too) before the command, so\n"
    "  \"--project job.V5P auto\" runs the saved job with its image. The job\n"
    "  sends the project's serial-number settings unchanged: the programmer steps\n"
    "  the number, the command line never does.\n"
    "\n"
    "Production log:\n"
    "  Every \"auto\" run the programmer carries out, passed or failed, adds one\n"
    "  line to the day's production log, as the window does: the CSV file\n"
    "  production-YYYY-MM-DD.csv in the folder production_log_folder names in\n"
    "  vnt561.conf (default: production-log in the data folder), its last column\n"
    "  the programmer's ID. Runs in several processes at once each add whole\n"
    "  lines. When the line cannot be written, \"auto\" fails and says why.\n"
    "\n"
    "The chip commands print the programmer's messages one per line (coloured on a\n"
    "terminal), a progress bar on standard error when it is a terminal, the\n"
    "elapsed time and \"result: N\", the operation's result (0 = success).\n"
    "\n"
    "Image files are checked before the programmer is used: a file that cannot\n"
    "be read, or that holds data past the chip and its security registers, is an\n"
    "error and nothing is sent. A file is read as Intel HEX when its name ends in\n"
    "\".hex\" or its first line is a HEX record, else as binary; a HEX file is\n"
    "taken only when every line is a whole record with its right checksum (the\n"
    "error names the line). Files are saved under exactly the name given. A\n"
    "save writes the new file in the old one's folder and puts it in place only\n"
    "when complete, so a full disk or a kill leaves the old file as it was. A\n"
    "symbolic link stays a link and the file it names gets the content; the file\n"
    "keeps its permissions (and owner and group where allowed); a file with other\n"
    "hard links becomes a file of its own, the other links keeping the old\n"
    "content; a folder, device, FIFO or socket is never replaced. \"read -\" writes\n"
    "the image to standard output and every message to standard error. A closed\n"
    "standard output (a reader that went away) does not stop a run: the\n"
    "operation, its files and the settings complete.\n"
    "\"programmers\" prints one line per programmer, in bus order, without a\n"
    "header: its ID, a blank and its firmware version, or \"busy\" when another\n"
    "program has claimed it. The ID is the USB port path (bus, then the port\n"
    "chain through hubs), so it stays the same when the programmer is plugged\n"
    "into the same port again or restarts.\n"
    "read-id passes only when the chip's ID equals the database's,\n"
    "read-pins only when every pin makes contact. Commands the selected chip\n"
    "type lacks (read-id and uid on EEPROMs, registers it does not have) are\n"
    "refused.\n"
    "\n"
    "Exit status:\n"
    "  0    the command succeeded\n"
    "  1    it failed: the operation's result was not 0, a check found the\n"
    "       wrong chip, an empty socket or a pin without contact, no programmer\n"
    "       answered or it is in use by another program, a file could not be\n"
    "       loaded or saved or does not fit the chip, the production log\n"
    "       could not be written, or the device name did not match\n"
    "  2    the command line is wrong\n"
    "  130  interrupted by Ctrl-C (SIGINT); 143 by SIGTERM\n"
    "\n"
    "Environment:\n"
    "  VNT561_APP_DIR          data folder when --app-dir is not given (default:\n"
    "                          ../share/vnt561 beside the program, or a copy of it\n"
    "                          in ~/.local/share/vnt561 when that is read-only)\n"
    "  VNT561_LIBUSB           libusb-0.1 library to bind; takes precedence over\n"
    "                          --sim and --libusb\n"
    "  VNT561_SIM_CHIP         simulator: the chip in the socket (a device name,\n"
    "                          \"nor:size=8M,id=EF4017\" or \"none\")\n"
    "  VNT561_SIM_PROGRAMMERS  simulator: the number of programmers on the bus\n"
    "                          (default 1), in ports 1-1.1, 1-1.2, ...\n"
    "  VNT561_SIM_STATE        simulator: folder that keeps the chip contents and the\n"
    "                          programmer memory from run to run; processes that\n"
    "                          share it share one programmer\n"
    "  VNT561_SIM_FAULTS       simulator: faults to inject (\"no-chip\", ...)\n"
    "  VNT561_SIM_TRACE, VNT561_SIM_VERSION, VNT561_SIM_TIMING, VNT561_SIM_PLUGGED,\n"
    "  VNT561_SIM_STORAGE      further simulator settings (see sim/README.md)\n"
    "\n"
    "Example:\n"
    "  vnt561-cli --sim --device W25Q64JV program image.bin\n";

// Inserted ahead of "Exit status:"; like json_part it opens with "\n", which leaves a blank line
// before its first heading. Its serial-number rule is the one socket_serials computes, for example
// step 1 on 3 sockets gives socket 2 the start + 2 and the step 3. The 255 is written out by hand
// and must follow serial_step_limit if that changes.
constexpr std::string_view gang_part =
    "\n"
    "Gang runs:\n"
    "  \"gang COMMAND [ARGUMENT]...\" runs the chip command on every programmer of\n"
    "  --programmers, or every one attached, at once: one worker process of this\n"
    "  program per programmer, with the other options and --programmer ID --json.\n"
    "  A terminal shows a table (programmer, chip, step, percent, result, reason),\n"
    "  other outputs a line per socket as it ends; then the summary. It exits 0\n"
    "  only when every socket passed; a worker that crashes or is killed fails\n"
    "  its socket alone. With serial numbers on, socket I of N starts at\n"
    "  start + I x step, steps by N x step and makes ceil(quantity / N) chips, so\n"
    "  no two sockets write the same number; when N x step exceeds 255 nothing\n"
    "  starts. Each worker of \"auto\" writes its production-log line.\n"
    "\n"
    "Mass production:\n"
    "  \"--mass auto [FILE]\" watches the socket with the pin test (every 0.2 s):\n"
    "  each chip put in gets one automatic run, then the run waits until the chip\n"
    "  is taken out and the next one put in. Only the first run sends the job,\n"
    "  so that the programmer steps the serial number from chip to chip. Every\n"
    "  chip ends with \"good chip\" or \"bad chip: REASON\" and the counts so\n"
    "  far, and adds its production-log line. With --count N the run ends after\n"
    "  N good chips and exits 0, bad chips counted and named on the way; without\n"
    "  it, or when stopped before its count, it ends on Ctrl-C or SIGTERM (between\n"
    "  chips at once; a chip being programmed is stopped as any run is) with 130\n"
    "  or 143. \"gang --mass --count N auto FILE\" runs this on every socket at\n"
    "  once, each socket on its own: N is per socket, so the gang makes N good\n"
    "  chips in each socket (a socket never stops half-way through a chip for\n"
    "  another's sake). Its table adds each socket's good/bad chips; the summary\n"
    "  gives them per socket with the last bad chip's reason, and the totals.\n"
    "  The gang exits 0 only when every socket made its N good chips.\n";

// Inserted right after gang_part. The result members listed here are the ones result_event writes
// (command, ok, status, reason, chip, programmer, image with path and sha256, elapsed_s). The
// commands said to name an image are image_file's with_image table. A change on either side needs
// the other.
constexpr std::string_view json_part =
    "\n"
    "JSON output:\n"
    "  With --json every line of standard output is one JSON object with the\n"
    "  members \"event\" and \"version\" (1); later versions only add members.\n"
    "  {\"event\":\"message\",\"version\":1,\"text\":T,\"kind\":K}\n"
    "      a line of the log; K is info, ok, warning or error (its colour)\n"
    "  {\"event\":\"progress\",\"version\":1,\"percent\":P,\"step\":T}\n"
    "      the progress, 0 to 100; T is the last message before it\n"
    "  {\"event\":\"question\",\"version\":1,\"text\":T,\"answer\":A}\n"
    "      a question of the run and the answer the options gave (yes, no,\n"
    "      abort, skip, save, retest, cancel, ignore)\n"
    "  {\"event\":\"programmer\",\"version\":1,\"id\":ID,\"firmware\":V}\n"
    "      one per programmer from \"programmers\"; \"busy\":true in place of\n"
    "      the firmware when another program has claimed it, null when it did\n"
    "      not answer\n"
    "  {\"event\":\"chip\",\"version\":1,\"ok\":B,\"reason\":T,\"good\":G,\"bad\":N}\n"
    "      --mass: a chip's run ended; ok when the chip is good, reason why\n"
    "      not (\"\" when ok), then the good and bad chips so far\n"
    "  {\"event\":\"result\",\"version\":1,\"command\":C,\"ok\":B,\"status\":N,\n"
    "   \"reason\":T,\"chip\":T,\"programmer\":ID,\"image\":{\"path\":F,\"sha256\":H},\n"
    "   \"elapsed_s\":S}\n"
    "      always the last line: ok is true exactly when the exit status N is\n"
    "      0; reason says why not (\"\" when ok); chip, programmer and image\n"
    "      are null when the command has none (image: the file read, program,\n"
    "      verify, auto and the offline commands name; sha256 null when it\n"
    "      cannot be read)\n"
    "  Texts are UTF-8 with control characters escaped; a byte that is not\n"
    "  UTF-8 becomes U+FFFD. \"read -\" cannot be combined with --json.\n";

// Builds the whole text; within this file only help_text calls it, once per process.
std::string build_help()
{
    // program_name is a string_view, so it becomes a std::string before "+" can join it with
    // literals.
    std::string text = "Usage: " + std::string(program_name) + " [OPTION]... COMMAND [ARGUMENT]...\n";
    text +=
        "Read, erase, blank-check, program and verify serial memory chips with the\n"
        "VNT-561 USB programmer.\n\n";
    text += options_part;
    text += "\nCommands:\n";
    // One entry per row of command_table(), in the table's order; arguments follow the name after
    // one space, and a command without arguments gets no trailing blank before the padding.
    for (const auto& c : command_table()) {
        std::string left(c.name);
        if (!c.arguments.empty())
            left += " " + std::string(c.arguments);
        text += entry(left, c.summary);
    }
    text += closing_part;
    // find gives the newline that ends the blank line before the heading. Inserting there keeps a
    // blank line before each new section and before the heading: "refused.\n" + "\nGang runs:..."
    // + "...--json.\n" + "\nExit status:". The first match in the whole text is used, so no
    // earlier option or command summary may contain that text.
    text.insert(text.find("\nExit status:\n"), std::string(gang_part) + std::string(json_part));
    return text;
}

}  // namespace

const std::string& help_text()
{
    // A function-local static: built on the first call (its initialisation is thread-safe since
    // C++11), after which every call returns a reference to the same string, valid until the
    // program ends.
    static const std::string text = build_help();
    return text;
}

// VNT_VERSION has to expand to a string literal: it is joined to " " by literal concatenation at
// compile time, and the result is then appended to program_name.
std::string version_text() { return std::string(program_name) + " " VNT_VERSION "\n"; }

// Ends without a newline, unlike version_text.
std::string try_help_text() { return "Try '" + std::string(program_name) + " --help' for more information."; }

}  // namespace vnt::cli
