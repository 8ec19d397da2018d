/*
 * Tests that saves of the shared device database merge with changes made by other processes rather
 * than overwrite them. The fixture writes a file with one maker and four devices and loads it into
 * the process globals. Child processes then load, change and save at the same time as the parent,
 * and each check reads the file back from disk. The last test calls merge_device_file directly on
 * three byte images: the file as loaded, this process's copy and the file now on disk.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>

#include "child_process.h"
#include "core/database.h"
#include "core/device_file_merge.h"
#include "core/device_file_places.h"
#include "core/globals.h"
#include "database_fixture.h"

namespace vnt {
namespace {

using namespace vnt::testing;

class DeviceFileSharing : public ::testing::Test {
protected:
    void SetUp() override
    {
        app_.write(device_file_relative, make_database({{"Maker", numbered_devices("D", 4)}}));
        // A zero return means the load failed; every test in the suite starts from the globals
        // holding this four-device file.
        ASSERT_NE(LoadDeviceFile(), 0u);
    }
    // Reads the header from the file on disk, not the in-memory fhead, so the checks see what any
    // other process would load.
    fhead_def saved_header() const
    {
        const auto file = read_file(app_.path() / device_file_relative);
        fhead_def head;
        head.assign(std::span(file).first(fhead_def::record_size));
        return head;
    }
    // Decodes only the device record at device_offset(device) in the file on disk, so the check
    // does not depend on this process's device_buff.
    std::uint32_t saved_chip_id(std::size_t device) const
    {
        const auto file = read_file(app_.path() / device_file_relative);
        device_def record;
        record.assign(std::span(file).subspan(device_offset(device), device_def::record_size));
        return record.chip_id();
    }

    temp_app_dir app_;
};

TEST_F(DeviceFileSharing, AnotherProcessesChangesSurviveThisOnesSave)
{
    // Another run changes the sound option and stores a chip ID while this one runs.
    ASSERT_EQ(in_child([] {
                  // Exit code 2 keeps a failed load apart from a failing SaveDeviceFile, whose own
                  // status is returned as the exit code.
                  if (LoadDeviceFile() == 0) {
                      return 2;
                  }
                  fhead.set_sound_on(1);
                  device_def record;
                  // The record is a decoded copy, so after set_chip_id its bytes must be copied
                  // back into device_buff before the save sees them.
                  record.assign(std::span(device_buff).subspan(device_offset(2), device_def::record_size));
                  record.set_chip_id(0xEF4017);
                  std::ranges::copy(record.bytes(), device_buff.begin() + device_offset(2));
                  return static_cast<int>(SaveDeviceFile());
              }),
              0);

    // The parent still holds the values it loaded before the child saved and changes only the
    // language. The three checks after its save show that the child's sound option and chip ID
    // survived.
    fhead.set_language(1);
    ASSERT_EQ(SaveDeviceFile(), 0u);
    EXPECT_EQ(saved_header().language(), 1);
    EXPECT_EQ(saved_header().sound_on(), 1);
    EXPECT_EQ(saved_chip_id(2), 0xEF4017u);

    // A later save of this process does not bring its old value of the other field back.
    ASSERT_EQ(in_child([] {
                  if (LoadDeviceFile() == 0) {
                      return 2;
                  }
                  fhead.set_sound_on(0);
                  return static_cast<int>(SaveDeviceFile());
              }),
              0);
    // In this round the child has written sound_on 0 and the parent changes only erase_mode. The
    // file must end with the child's 0, the parent's 3 and the language 1 from the first round.
    fhead.set_erase_mode(3);
    ASSERT_EQ(SaveDeviceFile(), 0u);
    EXPECT_EQ(saved_header().sound_on(), 0);
    EXPECT_EQ(saved_header().erase_mode(), 3);
    EXPECT_EQ(saved_header().language(), 1);
}

TEST_F(DeviceFileSharing, ProcessesSavingAtTheSameTimeKeepEachOthersChanges)
{
    // Each process raises its own header field from 1 to 40 and saves after every step. A lost
    // update leaves that field's final value on disk below 40.
    constexpr int saves = 40;
    const auto saver = [](void (fhead_def::*set)(std::uint8_t)) {
        return [set] {
            for (int i = 1; i <= saves; ++i) {
                (fhead.*set)(static_cast<std::uint8_t>(i));
                if (SaveDeviceFile() != 0) {
                    return 1;
                }
            }
            return 0;
        };
    };
    // One saver runs in a bare fork and the other through in_child, so both run at once. _exit
    // ends the fork without running atexit handlers or the test framework's teardown.
    const pid_t first = ::fork();
    if (first == 0) {
        ::_exit(saver(&fhead_def::set_check_pins)());
    }
    EXPECT_EQ(in_child(saver(&fhead_def::set_check_id)), 0);
    int status = 0;
    ::waitpid(first, &status, 0);
    // The fork's status is checked by hand because it was not started through in_child.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(saved_header().check_pins(), saves);
    EXPECT_EQ(saved_header().check_id(), saves);
}

// A file rebuilt since this process loaded it (an upgrade of the data tree)
// has its records elsewhere: the changes go to the records of the same names.
TEST(DeviceFileMerge, ChangesGoByNameIntoAFileWithAnotherLayout)
{
    // base is the file as this process loaded it, ours adds this process's changes and rebuilt is
    // what now lies on disk. rebuilt puts another maker first and lists Maker's devices in reverse
    // order.
    const auto base = make_database({{"Maker", numbered_devices("D", 2)}});
    auto ours = base;
    edit_header(ours, [](fhead_def& h) {
        h.set_language(1);
        h.set_sel_device_index(1);
        h.set_sel_device_offset(device_offset(1));
    });
    set_chip_id_at(ours, device_offset(1), 0xEF4016);

    const auto rebuilt = make_database(
        {{"Other", numbered_devices("X", 1)}, {"Maker", {make_device("D2"), make_device("D1"), make_device("D0")}}});
    const auto merged = merge_device_file(base, ours, rebuilt);
    ASSERT_EQ(merged.size(), rebuilt.size());
    EXPECT_EQ(merged[68], 1);
    // In rebuilt, X0 is record 0 and D2, D1, D0 are records 1 to 3. The selected D1 is therefore
    // manufacturer 1, device 1, stored at device_offset(2), and its chip ID moves there with it.
    EXPECT_EQ(selected_place(merged), (device_place{1, 1, manuf_offset(1), device_offset(2)}));
    EXPECT_EQ(chip_id_at(merged, device_offset(2)), 0xEF4016u);
    EXPECT_EQ(chip_id_at(merged, device_offset(1)), 0u) << "D2 lies where D1 was";

    // A record that holds an ID of its own by now keeps it.
    auto known = rebuilt;
    set_chip_id_at(known, device_offset(2), 0xEF4017);
    EXPECT_EQ(chip_id_at(merge_device_file(base, ours, known), device_offset(2)), 0xEF4017u);

    // Nothing to merge into: ours is written.
    const std::vector<std::uint8_t> broken(300, 0x11);
    EXPECT_EQ(merge_device_file(base, ours, broken), ours);
}

}  // namespace
}  // namespace vnt
