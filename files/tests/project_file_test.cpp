/*
 * Tests saving and reopening project files against an application folder built in SetUp. It holds
 * a device database with two makers and four devices, the firmware file they name, a core file,
 * and a configuration file for the large NOR chip. select repeats device selection over that
 * database, and rewrite_block edits the scrambled header block of a saved file with or without a
 * matching sum. The tests check the saved layout, that a failed save keeps the old file, that
 * reopening restores the job and recomputes derived values, and that a damaged or inconsistent
 * project leaves every global unchanged.
 */
#include "files/project_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/app_dir.h"
#include "core/checksum.h"
#include "core/database.h"
#include "core/globals.h"
#include "core/job_fill.h"
#include "core/tests/file_size_limit.h"
#include "features/mixing_table.h"
#include "temp_dir.h"

namespace vnt {
namespace {

constexpr std::uint32_t big_chip = 4u << 20;
constexpr std::uint32_t small_chip = 64u << 10;
constexpr std::uint32_t nand_chip = 8u << 20;
constexpr std::uint32_t security_size = 768;

// Devices of the test database, in table order.
enum test_device : std::size_t { nor_big, nor_small, nand, eeprom };

// A device record with the given name, type and size, the firmware file name "family.app", and
// every operation byte set to 1.
device_def make_device(const std::string& name, std::uint8_t type, std::uint32_t size)
{
    device_def dev;
    std::copy(name.begin(), name.end(), dev.name().begin());
    const std::string app = "family.app";
    std::copy(app.begin(), app.end(), dev.app_file().begin());
    dev.set_chip_type(type);
    dev.set_chip_size(size);
    std::fill(dev.operations().begin(), dev.operations().end(), std::uint8_t{1});
    return dev;
}

std::vector<std::uint8_t> bytes_of(const std::string& text) { return {text.begin(), text.end()}; }

std::vector<std::uint8_t> read_all_bytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_all(const std::filesystem::path& path, std::span<const std::uint8_t> bytes)
{
    // Creates the folders first, so SetUp can write under device, Core and Config in a fresh
    // directory.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// An application directory with a database of two makers and four devices,
// their firmware and the configuration file of the big NOR chip.
class ProjectFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        device_def big = make_device("W25Q32JV", chip_spi_nor, big_chip);
        // Two configuration bytes, whose default second byte 0x02 the reopen test expects back.
        big.set_config_count(2);
        big.cfg_default()[1] = 0x02;
        // Security registers of security_size bytes, saved with the image when the area is on.
        big.set_has_secreg(1);
        big.set_secreg_size(security_size);
        const std::string cfg = "w25.cfg";
        std::copy(cfg.begin(), cfg.end(), big.config_file().begin());
        devices = {big, make_device("W25X05", chip_spi_nor, small_chip),
                   make_device("W25N01GV", chip_spi_nand, nand_chip), make_device("AT24C02", chip_i2c_eeprom, 256)};

        // Header, maker table and device table in one buffer that ends at the last device record.
        std::vector<std::uint8_t> db(db_device_table_offset + devices.size() * device_def::record_size);
        fhead_def head;
        head.set_manuf_table(db_manuf_table_offset);
        head.set_device_table(db_device_table_offset);
        head.set_manuf_count(2);
        head.set_device_count(static_cast<std::uint32_t>(devices.size()));
        std::copy(head.bytes().begin(), head.bytes().end(), db.begin());
        // The first maker owns devices 0 to 2 and the second owns device 3, matching the maker
        // choice in select.
        const std::pair<std::string, std::pair<std::size_t, std::size_t>> makers[] = {{"Winbond", {0, 3}},
                                                                                      {"Atmel", {3, 1}}};
        for (std::size_t m = 0; m < 2; ++m) {
            manuf_def maker;
            std::copy(makers[m].first.begin(), makers[m].first.end(), maker.name().begin());
            // first_device stores the byte offset of the record, not its index.
            maker.set_first_device(device_offset(makers[m].second.first));
            maker.set_device_count(static_cast<std::uint32_t>(makers[m].second.second));
            std::copy(maker.bytes().begin(), maker.bytes().end(), db.begin() + manuf_offset(m));
        }
        for (std::size_t d = 0; d < devices.size(); ++d)
            std::copy(devices[d].bytes().begin(), devices[d].bytes().end(), db.begin() + device_offset(d));
        write_all(dir / "device/vanto32.dev", db);
        // 0xC5 tells firmware reloaded from the Core folder apart from the 0xA7 copy the tests
        // save into projects.
        core_firmware.assign(app_firmware_size, 0xC5);
        write_all(dir / "Core/family.app", core_firmware);
        write_all(dir / "Core/Main.core", std::vector<std::uint8_t>(1024, 0x11));
        // Register bit names in the chip's section; reopen derives quad enable from the QE entry.
        const std::string config =
            "[W25Q32JV]\r\n{\r\nSRP,SEC,TB ,BP2,BP1,BP0,WEL,BSY\r\nSRP0,SEC,TB,BP2,BP1,BP0,WEL,BUSY\r\n"
            "SUS,CMP,LB3,LB2,LB1,(R),QE ,SRP\r\nSUS,CMP,LB3,LB2,LB1,(R),QE,SRP1\r\n}\r\n";
        write_all(dir / "Config/w25.cfg", bytes_of(config));

        // Set before LoadDeviceFile, which takes no path.
        ASSERT_TRUE(set_app_dir(dir / ""));
        fhead.clear();
        ASSERT_NE(LoadDeviceFile(), 0u);
        // The header as read from the database, for comparison after reopen.
        loaded_header = fhead;
        // Every test starts with the large NOR chip current.
        select(nor_big);
    }

    void TearDown() override { set_app_dir({}); }

    static std::uint32_t device_offset(std::size_t index)
    {
        return static_cast<std::uint32_t>(db_device_table_offset + index * device_def::record_size);
    }
    static std::uint32_t manuf_offset(std::size_t index)
    {
        return static_cast<std::uint32_t>(db_manuf_table_offset + index * manuf_def::record_size);
    }

    // Device selection as the selection dialog does it.
    void select(test_device which)
    {
        // The EEPROM belongs to the second maker, all others to the first.
        fhead.set_sel_manuf_offset(manuf_offset(which == eeprom ? 1 : 0));
        fhead.set_sel_device_offset(device_offset(which));
        // Order: records first, then their values into wusb, then firmware from the Core folder,
        // and a blank image last.
        ASSERT_TRUE(copy_selected_records());
        fhead_devive_manuf_to_wusb();
        ASSERT_NE(LoadAppFile(), 0u);
        clear_image_buffer();
    }

    // Rewrites the header block of a saved project through `change`, with a
    // correct sum unless `keep_sum`.
    void rewrite_block(const std::filesystem::path& path, const std::function<void(std::span<std::uint8_t>)>& change,
                       bool keep_sum = false)
    {
        // The header block starts project_tail_size bytes from the end; XORS_V5P is applied before
        // and after the change, unscrambling it and then scrambling it again.
        std::vector<std::uint8_t> file = read_all_bytes(path);
        auto block = std::span(file).subspan(file.size() - project_tail_size, project_header_size);
        XORS_V5P(block);
        change(block);
        if (!keep_sum)
            store_le32(block.data() + project_sum_offset, byte_sum(block.first(project_sum_span)));
        XORS_V5P(block);
        write_all(path, file);
    }

    testing::temp_dir dir;
    std::vector<device_def> devices;
    std::vector<std::uint8_t> core_firmware;
    fhead_def loaded_header;
};

TEST_F(ProjectFile, SaveLaysOutImageSpareHeaderAndFirmware)
{
    UserBuff[0] = 0x12;
    UserBuff[big_chip] = 0x34;  // security-register area
    std::fill_n(app_buff.begin(), app_firmware_size, 0xA7);
    wusb.auto_steps()[step_blank] = 1;
    const auto path = dir / "job.V5P";
    // 0x411800 is 4265984 bytes, the file size checked below.
    EXPECT_EQ(save_project(path), (log_lines{{log_colour::ok, "Save file size= 0x0041 1800"}}));

    const std::vector<std::uint8_t> file = read_all_bytes(path);
    ASSERT_EQ(file.size(), 4265984u);
    EXPECT_EQ(file[0], 0x12);
    EXPECT_EQ(file[big_chip], 0x34);
    EXPECT_EQ(file.back(), 0xA7);
    // The part between the tail start and the firmware: 2048 job bytes, 256 header bytes, 0xFF
    // spare up to 3068, then the sum.
    std::vector<std::uint8_t> block(file.end() - project_tail_size, file.end() - app_firmware_size);
    EXPECT_NE(block[52], chip_spi_nor);  // stored scrambled
    XORS_V5P(block);
    EXPECT_TRUE(std::equal(block.begin(), block.begin() + 2048, wusb.bytes().begin()));
    EXPECT_EQ(block[261 + step_blank], 1);  // offline steps copied from the auto steps
    EXPECT_TRUE(std::equal(block.begin() + 2048, block.begin() + 2304, fhead.bytes().begin()));
    EXPECT_TRUE(std::all_of(block.begin() + 2304, block.begin() + 3068, [](std::uint8_t b) { return b == 0xFF; }));
    // The stored sum covers the first project_sum_span bytes of the unscrambled block.
    EXPECT_EQ(load_le32(block.data() + project_sum_offset), byte_sum(std::span(block).first(project_sum_span)));
}

TEST_F(ProjectFile, ASaveThatFailsKeepsTheOldFileAndSaysWhy)
{
    const auto path = dir / "job.V5P";
    const std::vector<std::uint8_t> old_project(300, 0x77);
    write_all(path, old_project);
    const auto files_in_folder = [&] {
        return std::distance(std::filesystem::directory_iterator(path.parent_path()), {});
    };
    const auto files_before = files_in_folder();
    for (const auto how : testing::broken_saves) {
        // Each way in broken_saves saves under a one-MiB limit, smaller than the project, and
        // counts as done only if the last log line is ok.
        const int status =
            testing::save_past_limit(how, 1u << 20, [&] { return save_project(path).back().colour == log_colour::ok; });
        EXPECT_EQ(status, testing::broken_status(how)) << testing::name_of(how);
        // The old file stays byte for byte, and no leftover file appears.
        EXPECT_EQ(read_all_bytes(path), old_project) << testing::name_of(how);
        EXPECT_EQ(files_in_folder(), files_before) << testing::name_of(how);
    }
    const auto folder = dir / "job";
    std::filesystem::create_directory(folder);
    // A folder at the path is refused with its own message.
    EXPECT_EQ(save_project(folder), (log_lines{{log_colour::ng, "Save file = fail ! " + folder.string() +
                                                                    ": it is a folder, not a regular file"}}));
}

TEST_F(ProjectFile, ReopenRestoresTheJobAndRecomputesTheRest)
{
    // Distinct fills for image, security area and firmware let the checks after reopen tell each
    // source apart.
    std::fill_n(UserBuff.begin(), big_chip, 0x5A);
    std::fill_n(UserBuff.begin() + big_chip, security_size, 0x3C);
    std::fill_n(app_buff.begin(), app_firmware_size, 0xA7);
    wusb.set_sn_enable(1);
    wusb.set_sn_addr(0x1234);
    wusb.put_u8(988, 1);          // UID encryption on
    wusb.put_u32(996, 0xABCDEF);  // its address
    wusb.auto_steps()[step_blank] = 1;
    wusb.auto_steps()[step_write_config] = 1;
    wusb.set_secreg_on(1);
    // Saved as 1 MiB, but reopen gives the whole chip, so the length is recomputed rather than
    // restored.
    wusb.set_prog_len(1u << 20);
    wusb.cfg_bytes()[0] = 0x7C;
    // erase_mode lives in fhead, not wusb, and is expected back after open.
    fhead.set_erase_mode(1);
    const auto path = dir / "job.V5P";
    save_project(path);

    // Another, bigger chip becomes current and the job changes.
    select(nand);
    std::fill_n(UserBuff.begin(), nand_chip, 0x00);
    fhead.set_erase_mode(0);

    const project_open_result result = open_project(path);
    ASSERT_TRUE(result.loaded);
    EXPECT_TRUE(result.companions_loaded);
    // The same size the save reported.
    EXPECT_EQ(result.log.front(), (log_line{log_colour::ok, "load File Size= 0x0041 1800"}));
    // The device is the project's, not the NAND chosen after saving.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(devi.name().data())), "W25Q32JV");
    EXPECT_EQ(wusb.chip_type(), chip_spi_nor);
    EXPECT_EQ(wusb.sn_enable(), 1);
    EXPECT_EQ(wusb.sn_addr(), 0x1234u);
    EXPECT_EQ(wusb.u8(988), 1);
    EXPECT_EQ(wusb.u32(996), 0xABCDEFu);
    EXPECT_EQ(wusb.auto_steps()[step_blank], 1);
    EXPECT_EQ(wusb.auto_steps()[step_write_config], 1);
    ASSERT_TRUE(result.items);
    // In the rebuilt items, both flags of the write-config box are true.
    EXPECT_EQ(result.items->steps[step_write_config], (check_box_state{true, true}));
    // Both areas are 1, matching the saved write-config step and security flag.
    EXPECT_EQ(wusb.area_cfg(), 1);
    EXPECT_EQ(wusb.area_secreg(), 1);
    EXPECT_EQ(wusb.prog_len(), big_chip);
    EXPECT_EQ(wusb.cfg_bytes()[0], 0x00);  // the device defaults replace saved register values
    EXPECT_EQ(wusb.cfg_bytes()[1], 0x02);
    EXPECT_EQ(wusb.u8(964), 1);  // quad enable found in the configuration file
    EXPECT_EQ(fhead.erase_mode(), 1);
    // The first 44 header bytes still match the database as loaded, so the project's copy does not
    // overwrite them.
    EXPECT_TRUE(std::equal(fhead.bytes().begin(), fhead.bytes().begin() + 44, loaded_header.bytes().begin()));

    // Image and security bytes come back from the project.
    EXPECT_EQ(UserBuff[0], 0x5A);
    EXPECT_EQ(UserBuff[big_chip - 1], 0x5A);
    EXPECT_EQ(UserBuff[big_chip], 0x3C);
    EXPECT_EQ(UserBuff[big_chip + project_trailer_size], 0xFF);  // the earlier chip's range was blanked
    EXPECT_EQ(UserBuff[nand_chip - 1], 0xFF);
    EXPECT_EQ(UserBuff[big_chip + 6144], 0xA7);  // the project's firmware, as read
    EXPECT_EQ(app_buff[0], 0xC5);                // reloaded from the Core folder
    EXPECT_EQ(std::string(ObjfilePath.data()), path.string().substr(0, 100));
    EXPECT_EQ(result.file_sum_text.back(), 'H');
}

TEST_F(ProjectFile, UnsupportedStepsAreClearedOnOpen)
{
    // A 256-byte EEPROM whose record sets no security registers.
    select(eeprom);
    wusb.auto_steps()[step_erase] = 1;
    wusb.auto_steps()[step_program] = 1;
    wusb.set_secreg_on(1);
    const auto path = dir / "eeprom.V5P";
    save_project(path);
    const project_open_result result = open_project(path);
    ASSERT_TRUE(result.loaded);
    // For this chip, erase is cleared while program stays, and the security flag is turned off.
    EXPECT_EQ(wusb.auto_steps()[step_erase], 0);
    EXPECT_EQ(wusb.auto_steps()[step_program], 1);
    EXPECT_EQ(wusb.secreg_on(), 0);
    ASSERT_TRUE(result.items);
    // The rebuilt items disable read ID and give the blank step both flags false.
    EXPECT_FALSE(result.items->read_id_enabled);
    EXPECT_EQ(result.items->steps[step_blank], (check_box_state{false, false}));
}

TEST_F(ProjectFile, RefusedProjectsChangeNothing)
{
    // A small saved project is the source for every damage case.
    select(nor_small);
    std::fill_n(UserBuff.begin(), small_chip, 0x77);
    const auto good = dir / "good.V5P";
    save_project(good);
    const std::vector<std::uint8_t> saved = read_all_bytes(good);

    struct corruption {
        const char* what;
        std::function<void(const std::filesystem::path&)> apply;
    };
    // Each case damages a fresh copy. The offset cases rewrite the fields at 52 and 56 of the
    // header that follows the 2048 job bytes and keep the sum right, so only the offset checks can
    // refuse them.
    const corruption cases[] = {
        {"a byte of the job block",
         [&](const auto& p) {
             rewrite_block(
                 p, [](auto b) { b[100] ^= 1; }, true);
         }},
        {"the stored sum",
         [&](const auto& p) {
             rewrite_block(
                 p, [](auto b) { b[3068] ^= 1; }, true);
         }},
        {"truncated", [&](const auto& p) { write_all(p, std::span(saved).first(project_trailer_size - 1)); }},
        {"empty", [&](const auto& p) { write_all(p, {}); }},
        {"missing", [&](const auto& p) { std::filesystem::remove(p); }},
        {"manufacturer offset outside the table",
         [&](const auto& p) { rewrite_block(p, [](auto b) { store_le32(b.data() + 2048 + 52, 256 + 32 * 2); }); }},
        {"device offset between records",
         [&](const auto& p) { rewrite_block(p, [](auto b) { store_le32(b.data() + 2048 + 56, 12288 + 64); }); }},
        {"device offset past the database",
         [&](const auto& p) { rewrite_block(p, [](auto b) { store_le32(b.data() + 2048 + 56, 0xFFFFFF80); }); }},
    };

    // NAND with its image filled with 0x42 is the state that must survive every refusal.
    select(nand);
    std::fill_n(UserBuff.begin(), nand_chip, 0x42);
    const wusb_def job_before = wusb;
    const fhead_def head_before = fhead;
    const device_def device_before = devi;
    const std::vector<std::uint8_t> firmware_before(app_buff.begin(), app_buff.end());
    for (const auto& c : cases) {
        const auto path = dir / "bad.V5P";
        // Restores the good file before each damage.
        write_all(path, saved);
        c.apply(path);
        const project_open_result result = open_project(path);
        EXPECT_FALSE(result.loaded) << c.what;
        ASSERT_FALSE(result.log.empty()) << c.what;
        EXPECT_EQ(result.log.back(), (log_line{log_colour::ng, "loadFile = fail !"})) << c.what;
        // Job, header, device, firmware and the whole NAND image must be unchanged.
        EXPECT_EQ(wusb, job_before) << c.what;
        EXPECT_EQ(fhead, head_before) << c.what;
        EXPECT_EQ(devi, device_before) << c.what;
        EXPECT_TRUE(std::equal(firmware_before.begin(), firmware_before.end(), app_buff.begin())) << c.what;
        EXPECT_TRUE(std::all_of(UserBuff.begin(), UserBuff.begin() + nand_chip, [](std::uint8_t b) {
            return b == 0x42;
        })) << c.what;
    }
}

TEST_F(ProjectFile, ProjectOfARecordThatCannotBeAChipIsRefused)
{
    select(nor_small);
    const auto path = dir / "small.V5P";
    save_project(path);
    select(nand);
    const wusb_def job_before = wusb;
    // The database now loaded holds a corrupt record where the project's chip was.
    device_def corrupt = devices[nor_small];
    // The record's chip size is set to 0 in device_buff, the database in memory, so the file on
    // disk stays valid.
    corrupt.set_chip_size(0);
    std::ranges::copy(corrupt.bytes(), device_buff.begin() + device_offset(nor_small));

    const project_open_result result = open_project(path);
    EXPECT_FALSE(result.loaded);
    EXPECT_EQ(wusb, job_before);
}

TEST_F(ProjectFile, BytesOutsideTheSumMayChange)
{
    const auto path = dir / "job.V5P";
    select(nor_small);
    save_project(path);
    // Byte 3060 lies in the 0xFF spare range outside the summed bytes, so the old sum still
    // matches.
    rewrite_block(
        path, [](auto b) { b[3060] = 0x00; }, true);
    EXPECT_TRUE(open_project(path).loaded);
}

TEST_F(ProjectFile, MissingCompanionFileReportsAfterLoading)
{
    const auto path = dir / "job.V5P";
    select(nor_small);
    wusb.set_sn_count(77);
    save_project(path);
    // The firmware file the device names is removed after saving.
    std::filesystem::remove(dir / "Core/family.app");
    const project_open_result result = open_project(path);
    EXPECT_TRUE(result.loaded);
    EXPECT_FALSE(result.companions_loaded);
    // The project still loads, and the missing firmware is the only log line.
    EXPECT_EQ(result.log, (log_lines{{log_colour::ng, "app file load error,Please download and install again !"}}));
    // The job's serial count is restored despite the failure.
    EXPECT_EQ(wusb.sn_count(), 77u);
}

}  // namespace
}  // namespace vnt
