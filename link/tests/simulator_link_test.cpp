// The commands against the programmer simulator: the headers it receives
// (its wire trace), results under its injected faults, data round trips.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "core/globals.h"
#include "golden_headers.h"
#include "link/cusb.h"
#include "link/transport.h"
#include "link/usb_binding.h"
#include "link/version_reply.h"
#include "link_fixture.h"

namespace vnt::test {
namespace {

// Used as the job's chip and program length and passed to every ObjWrit and ObjRead below.
constexpr std::uint32_t chip_size = 0x800000;  // the simulator's default chip: 8 MiB SPI NOR

class simulator : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test opens the simulator itself to reach its configure and reset calls. usb_init
        // later opens the same file, and dlopen returns the already loaded object, so both act on
        // one simulator.
        library_ = dlopen(VNT561SIM_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library_, nullptr) << dlerror();
        configure_ = reinterpret_cast<int (*)(const char*, const char*)>(dlsym(library_, "vnt561sim_configure"));
        auto reset = reinterpret_cast<int (*)()>(dlsym(library_, "vnt561sim_reset"));
        ASSERT_NE(configure_, nullptr);
        ASSERT_NE(reset, nullptr);
        // usb_library_path prefers this variable over the setting, so clearing it makes
        // set_usb_library_path below decide which library is bound.
        unsetenv(usb_library_env);
        reset();
        // The process ID and test name keep trace files apart. Parameterized test names contain
        // '/', which would otherwise split the name into folders.
        std::string name = "vnt_link_trace_" + std::to_string(getpid()) + "_" +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt";
        std::replace(name.begin(), name.end(), '/', '_');
        trace_path_ = std::filesystem::temp_directory_path() / name;
        set_usb_library_path(VNT561SIM_PATH);
        set_link_pause([](std::chrono::milliseconds) {});
        ASSERT_TRUE(cusb.Connent());
        // Started after Connent, so the connect traffic is left out of every trace.
        start_trace();
        wusb.clear();
        wusb.set_chip_type(chip_spi_nor);
        wusb.set_chip_size(chip_size);
        wusb.set_prog_len(chip_size);
    }

    void TearDown() override
    {
        cusb.Close();
        set_link_pause({});
        set_usb_library_path("");
        // configure_ is null when SetUp stopped before resolving it, and the trace path is empty
        // when SetUp stopped before naming it.
        if (configure_ != nullptr) {
            configure_("trace", "");
        }
        if (!trace_path_.empty()) {
            std::filesystem::remove(trace_path_);
        }
        if (library_ != nullptr) {
            dlclose(library_);
        }
    }

    void configure(const char* key, const std::string& value)
    {
        ASSERT_EQ(configure_(key, value.c_str()), 0) << key << "=" << value;
    }

    void start_trace()
    {
        std::filesystem::remove(trace_path_);
        configure("trace", trace_path_.string());
    }

    // Lines of the trace, restarted by start_trace().
    std::vector<std::string> trace()
    {
        // After this call nothing is traced until start_trace runs again.
        configure("trace", "");  // flushes and closes
        std::vector<std::string> lines;
        std::ifstream in(trace_path_);
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }

    // Transfers of the trace without their bytes: "OUT 01 40 IN 81 40 ...".
    std::string trace_summary()
    {
        std::string out;
        for (const std::string& line : trace()) {
            // Keeps the first three space-separated fields. "OUT 01 40 <bytes>" becomes "OUT 01
            // 40": the direction, the endpoint and the length in hex.
            std::size_t third = line.find(' ', line.find(' ') + 1);
            third = line.find(' ', third + 1);
            out += (out.empty() ? "" : " ") + line.substr(0, third);
        }
        return out;
    }

    void open_chip()
    {
        ASSERT_EQ(cusb.OptionDownLoad(), 0u);
        ASSERT_EQ(cusb.ObjInit(), 0u);
    }

    void erase_chip()
    {
        // A nonzero ObjErase still lets ObjEraseWaitRet collect the result, as the late_erase test
        // shows.
        if (cusb.ObjErase() != 0) {
            ASSERT_EQ(cusb.ObjEraseWaitRet(60000), 0u);
        }
    }

    std::filesystem::path trace_path_;

private:
    void* library_ = nullptr;
    int (*configure_)(const char*, const char*) = nullptr;
};

TEST_F(simulator, receives_every_golden_header)
{
    load_standard_job();
    for (const golden_header& g : golden_headers) {
        SCOPED_TRACE(g.name);
        // Connects again before each header, because some commands reset the programmer.
        ASSERT_TRUE(cusb.Connent()) << "the resets restart the programmer";
        start_trace();
        outBuff32k.fill(g.out_fill);
        g.run();
        const std::vector<std::string> lines = trace();
        ASSERT_FALSE(lines.empty());
        const std::string& header = lines.front();
        ASSERT_EQ(header.substr(0, 10), "OUT 01 40 ");
        // After "OUT 01 40 " come 64 hex digits for the first 32 bytes, then the rest. The
        // expected parameters are padded with '0' to 64 digits.
        EXPECT_EQ(header.substr(10, 64), g.first_32_bytes);
        std::string parameters = g.parameters;
        parameters.resize(64, '0');
        EXPECT_EQ(header.substr(74), parameters);
    }
}

TEST_F(simulator, status_version_and_reply_fields)
{
    EXPECT_EQ(cusb.ReadStatus(), 0u);
    ASSERT_EQ(cusb.ReadVersions(), 0u);
    const version_reply v = read_version_reply(inBuff64);
    EXPECT_EQ(v.version.size(), 4u);
    EXPECT_EQ(v.version[1], '.');
    EXPECT_NE(v.edition, 0);
    open_chip();
    ASSERT_EQ(cusb.ObjReadID_9F(), 0u);
    // Compares against the fixed chip ID the simulator reports for its default chip.
    EXPECT_EQ(reply_chip_id(), 0xEF4017u);
    EXPECT_EQ(cusb.ObjUnInit(), 0u);
}

TEST_F(simulator, blocks_round_trip_with_uniform_shortcut_both_ways)
{
    open_chip();
    erase_chip();
    ASSERT_EQ(cusb.ObjRead(0, 0x8000, chip_size), 0u);
    // Reads after the erase come back as 0xFF.
    EXPECT_TRUE(std::all_of(inBuff32k.begin(), inBuff32k.begin() + 0x8000, [](auto b) { return b == 0xFF; }));

    start_trace();
    outBuff32k.fill(0x00);
    ASSERT_EQ(cusb.ObjWrit(0, 0x8000, 0x8000, chip_size), 0u);
    // An all-zero block is sent as a header with two replies and no OUT data phase.
    EXPECT_EQ(trace_summary(), "OUT 01 40 IN 81 40 IN 81 40") << "a uniform block has no data phase";
    for (std::size_t i = 0; i < outBuff32k.size(); ++i) {
        // i * 13 + 1 is not uniform, so this block has a real data phase.
        outBuff32k[i] = static_cast<std::uint8_t>(i * 13 + 1);
    }
    ASSERT_EQ(cusb.ObjWrit(0x8000, 0x10000, 0x8000, chip_size), 0u);

    ASSERT_EQ(cusb.ObjRead(0, 0x8000, chip_size), 0u);
    EXPECT_TRUE(std::all_of(inBuff32k.begin(), inBuff32k.begin() + 0x8000, [](auto b) { return b == 0x00; }));
    start_trace();
    ASSERT_EQ(cusb.ObjRead(0x8000, 0x10000, chip_size), 0u);
    EXPECT_TRUE(std::equal(outBuff32k.begin(), outBuff32k.end(), inBuff32k.begin()));
    // Here the reply is followed by a single IN of 0x8000 bytes holding the non-uniform data.
    EXPECT_EQ(trace_summary(), "OUT 01 40 IN 81 40 IN 81 8000");
}

TEST_F(simulator, user_area_and_firmware_area_round_trip)
{
    for (std::size_t i = 0; i < outBuff32k.size(); ++i) {
        outBuff32k[i] = static_cast<std::uint8_t>(i ^ (i >> 8));
    }
    const auto written = outBuff32k;
    ASSERT_EQ(cusb.UserErase(0, 0x10000), 0u);
    ASSERT_EQ(cusb.UserWrit(0, 0x8000, 0x10000), 0u);
    outBuff32k.fill(0xFF);
    ASSERT_EQ(cusb.UserWrit(0x8000, 0x10000, 0x10000), 0u);
    ASSERT_EQ(cusb.UserRead(0, 0x8000, 0x10000), 0u);
    EXPECT_TRUE(std::equal(written.begin(), written.end(), inBuff32k.begin()));
    ASSERT_EQ(cusb.UserRead(0x8000, 0x10000, 0x10000), 0u);
    EXPECT_TRUE(std::all_of(inBuff32k.begin(), inBuff32k.begin() + 0x8000, [](auto b) { return b == 0xFF; }));

    outBuff32k = written;
    // The work area takes 0x800 bytes between these two addresses.
    ASSERT_EQ(cusb.WorkErase(0x0800C000, 0x0800C800), 0u);
    ASSERT_EQ(cusb.WorkWrit(0x0800C000, 0x0800C800, 0x800), 0u);
    inBuff32k.fill(0);
    ASSERT_EQ(cusb.WorkRead(0x0800C000, 0x0800C800, 0x800), 0u);
    EXPECT_TRUE(std::equal(written.begin(), written.begin() + 0x800, inBuff32k.begin()));
}

// One injected fault. `faults` is passed to the simulator's "faults" key, and chip_open runs
// open_chip before the fault is set. `result` is what `run` must return.
struct fault_case {
    const char* name;
    const char* faults;
    bool chip_open;
    std::function<std::uint32_t()> run;
    std::uint32_t result;
};

// Per the table, a refusal on the first write still gives 0 and a second refusal gives 4. A lost
// write reply gives 3.
const fault_case fault_cases[] = {
    {"lost_status_reply", "lost-reply on=status", false, [] { return cusb.ReadStatus(); }, 1},
    {"status_reply_of_63", "reply-size on=status size=63", false, [] { return cusb.ReadStatus(); }, 1},
    {"status_reply_of_65", "reply-size on=status size=65", false, [] { return cusb.ReadStatus(); }, 1},
    {"busy", "busy", false, [] { return cusb.ReadStatus(); }, 2},
    {"status_pass_tail", "pass-tail on=status", false, [] { return cusb.ReadStatus(); }, 2},
    {"lost_version_reply", "lost-reply on=version", false, [] { return cusb.ReadVersions(); }, 1},
    {"init_refused", "refuse on=init", false, [] { return cusb.ObjInit(); }, 3},
    {"init_pass_tail", "pass-tail on=init", false, [] { return cusb.ObjInit(); }, 3},
    {"uninit_lost", "lost-reply on=uninit", true, [] { return cusb.ObjUnInit(); }, 2},
    {"write_refused_once", "refuse on=write", true, [] { return cusb.ObjWrit(0, 0x8000, 0x8000, chip_size); }, 0},
    {"write_refused_twice", "refuse on=write count=2", true, [] { return cusb.ObjWrit(0, 0x8000, 0x8000, chip_size); },
     4},
    {"write_result_late", "lost-reply on=write", true, [] { return cusb.ObjWrit(0, 0x8000, 0x8000, chip_size); }, 3},
    {"read_data_short", "short-data on=read", true,
     [] {
         cusb.ObjWrit(0, 0x8000, 0x8000, chip_size);  // a block that is not uniform
         return cusb.ObjRead(0, 0x8000, chip_size);
     },
     4},
    {"read_reply_lost", "lost-reply on=read", true, [] { return cusb.ObjRead(0, 0x8000, chip_size); }, 3},
    {"secreg_read_short", "short-data on=secreg-read", true, [] { return cusb.ObjReadOtpSecReg(); }, 3},
    {"pins_refused", "refuse on=pins", true, [] { return cusb.ObjReadPin(); }, 3},
    {"erase_refused", "refuse on=erase", true, [] { return cusb.ObjErase(); }, 3},
    {"job_block_short", "short-data on=job-download", false, [] { return cusb.OptionDownLoad(); }, 2},
    {"user_write_short", "short-data on=user-write", false, [] { return cusb.UserWrit(0, 0x8000, 0x8000); }, 2},
    {"user_read_short", "short-data on=user-read", false,
     [] {
         outBuff32k.fill(0x5A);
         cusb.UserWrit(0, 0x8000, 0x8000);
         return cusb.UserRead(0, 0x8000, 0x8000);
     },
     3},
    {"core_write_short", "short-data on=core-write", false,
     [] { return cusb.CoreWrit(0x08060000, 0x08068000, 0x10000); }, 3},
    {"work_read_short", "short-data on=work-read", false, [] { return cusb.WorkRead(0x0800C000, 0x0800C800, 0x800); },
     4},
    {"core_erase_lost", "lost-reply on=core-erase", false, [] { return cusb.CoreErase(0x08060000, 0x08070000); }, 2},
    {"unplugged", "unplug on=status", false, [] { return cusb.ReadStatus(); }, 1},
};

// Gives failure messages the case's name and fault text instead of raw bytes.
void PrintTo(const fault_case& c, std::ostream* os) { *os << c.name << " (" << c.faults << ")"; }

class simulator_fault : public simulator, public ::testing::WithParamInterface<fault_case> {};

TEST_P(simulator_fault, gives_the_failure_code)
{
    const fault_case& c = GetParam();
    outBuff32k.fill(0x01);
    if (c.chip_open) {
        open_chip();
    }
    // Set after open_chip, so the fault hits only the case's own command.
    configure("faults", c.faults);
    EXPECT_EQ(c.run(), c.result);
}

// Names each instance after its case, so a failure names the fault.
INSTANTIATE_TEST_SUITE_P(injected, simulator_fault, ::testing::ValuesIn(fault_cases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(simulator, late_erase_reply_is_collected_by_its_partner)
{
    open_chip();
    configure("faults", "late on=erase");
    // A late erase reply makes ObjErase return 2. ObjEraseWaitRet then picks that reply up and
    // returns 0.
    EXPECT_EQ(cusb.ObjErase(), 2u);
    EXPECT_EQ(cusb.ObjEraseWaitRet(60000), 0u);
}

TEST_F(simulator, refused_write_sends_its_data_twice)
{
    open_chip();
    outBuff32k.fill(0x01);
    configure("faults", "refuse on=write");
    start_trace();
    ASSERT_EQ(cusb.ObjWrit(0, 0x8000, 0x8000, chip_size), 0u);
    // After one refusal the whole header, reply, data and reply exchange runs again, and the write
    // still succeeds.
    EXPECT_EQ(trace_summary(), "OUT 01 40 IN 81 40 OUT 01 8000 IN 81 40 OUT 01 40 IN 81 40 OUT 01 8000 IN 81 40");
}

TEST_F(simulator, unplugged_programmer_is_not_found_until_replugged)
{
    // While unplugged the status fails with 1 and Connent finds nothing, leaving dev_hand null.
    // Replugging makes the device findable again.
    configure("plugged", "0");
    EXPECT_EQ(cusb.ReadStatus(), 1u);
    EXPECT_FALSE(cusb.Connent());
    EXPECT_EQ(dev_hand, nullptr);
    configure("plugged", "1");
    ASSERT_TRUE(cusb.Connent());
    EXPECT_EQ(cusb.ReadStatus(), 0u);
}

}  // namespace
}  // namespace vnt::test
