/*
 * Checks the files installed next to the device database against the records in vanto32.dev. Each
 * record must load a 64 KiB firmware image whose tag names the record's app file. Each record with
 * configuration registers must find its section in the register-description text and get a
 * non-empty, size-limited text for every bit. Other tests fix the QE and other bit names for
 * chosen devices, the printable CR LF format of every Config file, the Main.core version bytes and
 * tag, and the header of four sound files. The program's loaders work on the global devi and
 * buffers, so each test sets devi before it loads anything.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string_view>

#include "core/app_dir.h"
#include "core/database.h"
#include "core/firmware_tag.h"
#include "core/globals.h"
#include "data/tests/installed_tree.h"
#include "features/config_section.h"

namespace vnt {
namespace {

using test::field_text;

// Reads 128-byte device records from offset 12288 to the end of the file and drops any partial
// record at the end. For example, a file of 12288 + 3 * 128 + 50 bytes yields three records.
std::vector<device_def> all_devices()
{
    const auto file = test::read_bytes(test::data_dir() / "device" / "vanto32.dev");
    std::vector<device_def> devices;
    for (std::size_t offset = 12288; offset + 128 <= file.size(); offset += 128) {
        device_def d;
        d.assign(std::span(file).subspan(offset, 128));
        devices.push_back(d);
    }
    return devices;
}

// The bit texts of the named device's register description, read as the
// program reads them; the device becomes the current one.
std::optional<config_bit_texts> register_bits(const std::vector<device_def>& devices, std::string_view name)
{
    // The first record whose name text matches exactly is used.
    const auto dev =
        std::find_if(devices.begin(), devices.end(), [&](const device_def& d) { return field_text(d.name()) == name; });
    if (dev == devices.end())
        return std::nullopt;
    // LoadConfigFile works on the current device, so the global devi is set here and stays set
    // after the function returns. The later test relies on this to check the register count.
    devi = *dev;
    if (LoadConfigFile() == 0)
        return std::nullopt;
    config_bit_texts bits;
    // A return of 1 means the bit texts were filled for config_count registers.
    if (CfgOutData(config_text(), find_device_section(config_text(), dev->name()), dev->config_count(), bits) != 1)
        return std::nullopt;
    return bits;
}

class CompanionFiles : public testing::Test {
protected:
    // Points the program's loaders at the installed tree before each test.
    void SetUp() override { ASSERT_TRUE(set_app_dir(test::data_dir())); }
};

TEST_F(CompanionFiles, EveryDeviceFindsItsFirmwareAndRegisterDescription)
{
    const auto devices = all_devices();
    ASSERT_FALSE(devices.empty());
    std::size_t described = 0;
    for (const auto& dev : devices) {
        SCOPED_TRACE(field_text(dev.name()));
        devi = dev;
        // The loader returns the number of bytes read, which must be the full 65536-byte image.
        ASSERT_EQ(LoadAppFile(), 65536u);
        const auto tag = read_firmware_tag(std::span(app_buff).first(65536));
        ASSERT_TRUE(tag.has_value());
        EXPECT_EQ(tag->name, field_text(dev.app_file()));
        // Devices without registers have no register description, so they are counted only for the
        // firmware check.
        if (dev.config_count() == 0)
            continue;
        ++described;
        ASSERT_GT(LoadConfigFile(), 0u);
        const auto text = config_text();
        const auto pos = find_device_section(text, dev.name());
        ASSERT_NE(pos, 0u) << "no section for the device";
        config_bit_texts bits;
        ASSERT_EQ(CfgOutData(text, pos, dev.config_count(), bits), 1);
        EXPECT_EQ(Find_Config_Byte_Long(text, dev.name()), dev.config_count());
        // Each register has 8 bit texts, so a device with 3 registers must have 24 non-empty
        // entries.
        for (std::size_t i = 0; i < dev.config_count() * 8u; ++i) {
            EXPECT_FALSE(bits.bit_fun_name[i].empty()) << "bit text " << i;
            EXPECT_LT(bits.bit_fun_name[i].size(), max_function_text);
        }
    }
    EXPECT_GT(described, 50u);
}

TEST_F(CompanionFiles, QuadEnableBitIsNamedQE)
{
    // W25Q64JV: QE is bit 1 of status register 2; MX25L6445E: bit 6 of its only register.
    struct expectation {
        std::string_view device;
        std::size_t entry;  // file order: register r bit b is entry 8 * (r - 1) + 7 - b
    };
    // Entries follow the rule noted above. W25Q64JV register 2 bit 1 gives 8 * 1 + 7 - 1 = 14, and
    // MX25L6445E register 1 bit 6 gives 0 + 7 - 6 = 1.
    const expectation cases[] = {{"W25Q64JV [SOP8]", 14}, {"MX25L6445E [SOP8]", 1}, {"S25FL128S [SOP8]", 14}};
    const auto devices = all_devices();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        const auto bits = register_bits(devices, c.device);
        ASSERT_TRUE(bits.has_value());
        EXPECT_EQ(bits->bit_fun_name[c.entry], "QE");
        // QE must appear once, so a second bit with the same name also fails.
        EXPECT_EQ(std::count(bits->bit_fun_name.begin(), bits->bit_fun_name.end(), "QE"), 1);
    }
}

TEST_F(CompanionFiles, EachLayoutNamesItsBitsWhereItsChipsHaveThem)
{
    struct expectation {
        std::string_view device;
        std::size_t registers;
        std::size_t entry;  // file order: register r bit b is entry 8 * (r - 1) + 7 - b
        std::string_view name;
    };
    // For example, W25Q64FV entry 16 is register 3 bit 7, and W25Q256FV entry 22 is register 3 bit
    // 1.
    const expectation cases[] = {
        {"MX25L1005 [SOP8]", 1, 4, "BP1"},  // two block-protect bits
        {"MX25L1605 [SOP8]", 1, 3, "BP2"},  // three
        {"M25PX16 [SOP8]", 1, 2, "TB"},    {"GD25LB256E [SOP8]", 1, 1, "BP4"},     {"EN25QH64 [SOP8]", 1, 1, "WHDIS"},
        {"W35T02NW [SOP8]", 1, 1, "TB"},   {"W25Q64FV [SOP8]", 3, 16, "HOLD/RST"}, {"W25Q256FV [SOP8]", 3, 22, "ADP"},
    };
    const auto devices = all_devices();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        const auto bits = register_bits(devices, c.device);
        ASSERT_TRUE(bits.has_value());
        // devi was set by register_bits, so this checks the register count of the record just
        // found.
        EXPECT_EQ(devi.config_count(), c.registers);
        EXPECT_EQ(bits->bit_fun_name[c.entry], c.name);
    }
}

TEST_F(CompanionFiles, RegisterDescriptionsAreCrLfTextOfSections)
{
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(test::data_dir() / "Config")) {
        SCOPED_TRACE(entry.path().filename().string());
        ++files;
        const auto bytes = test::read_bytes(entry.path());
        const std::string text(bytes.begin(), bytes.end());
        ASSERT_TRUE(text.ends_with("}\r\n"));
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            ASSERT_TRUE((c >= ' ' && c <= '~') || c == '\r' || c == '\n') << "byte " << i;
            // A CR must be followed by an LF, and an LF must follow a CR; a lone CR or LF fails.
            const bool line_end_ok = c == '\n'   ? i > 0 && text[i - 1] == '\r'
                                     : c == '\r' ? i + 1 < text.size() && text[i + 1] == '\n'
                                                 : true;
            ASSERT_TRUE(line_end_ok) << "bare CR or LF at " << i;
        }
        // The whole file must fit in the buffer that LoadConfigFile fills.
        EXPECT_LE(text.size(), config_buff.size());
    }
    EXPECT_GT(files, 0u);
}

TEST_F(CompanionFiles, MainCoreCarriesItsVersionWhereTheUpdateCheckReadsIt)
{
    ASSERT_EQ(LoadMainCoreFile(), 131072u);
    // Three bytes near the end of the 128 KiB image hold the digits, hundreds first at 0x1FFF6.
    // For example, bytes 1, 3 and 0 give 1 * 100 + 3 * 10 + 0 = 130, which matches the tag version
    // below.
    const auto version = mainCore_buff[0x1FFF6] * 100 + mainCore_buff[0x1FFF5] * 10 + mainCore_buff[0x1FFF4];
    EXPECT_EQ(version, 130);
    const auto tag = read_firmware_tag(std::span(mainCore_buff).first(131072));
    ASSERT_TRUE(tag.has_value());
    EXPECT_EQ(tag->name, "Main.core");
    EXPECT_EQ(tag->version, (std::array<std::uint8_t, 3>{1, 3, 0}));
}

TEST_F(CompanionFiles, FourFeedbackSoundsArePcmWav)
{
    for (const char* name : {"ok.wav", "fail.wav", "login.wav", "msg.wav"}) {
        SCOPED_TRACE(name);
        const auto wav = test::read_bytes(test::data_dir() / "sound" / name);
        // A canonical PCM WAV header is 44 bytes, so the data chunk size at offset 40 must equal
        // everything after the header.
        ASSERT_GT(wav.size(), 44u);
        EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(wav.data()), 4), "RIFF");
        EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(wav.data() + 8), 8), "WAVEfmt ");
        EXPECT_EQ(load_le32(wav.data() + 40), wav.size() - 44);
    }
}

}  // namespace
}  // namespace vnt
