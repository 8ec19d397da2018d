// The programmer as the host sees it: headers in, replies and data out.
#include <gtest/gtest.h>

#include "core/firmware_tag.h"
#include "core/wusb.h"
#include "sim/tests/sim_host.h"

namespace vnt::sim::test {
namespace {

// Joins reply bytes 32, 33 and 34, lowest first, into a 24-bit ID: bytes 17 40 EF give 0xEF4017.
// The reply must hold at least 35 bytes, since vector operator[] checks no bounds.
std::uint32_t reply_id(const bytes& r) { return r[32] | (r[33] << 8) | (r[34] << 16); }

// Starts from a default wusb_def and sets only chip family and size, so a test can aim the
// simulator at one family through download_job before opening the chip.
bytes job_for(std::uint8_t type, std::uint32_t size)
{
    wusb_def job;
    job.set_chip_type(type);
    job.set_chip_size(size);
    return bytes(job.bytes().begin(), job.bytes().end());
}

TEST(Programmer, StatusPollAndVersionReply)
{
    sim_host host;
    EXPECT_TRUE(is_pass(host.read_after(status_header())));
    ASSERT_TRUE(host.sim.configure("version", "H1.23"));
    const bytes v = host.command({.rx = true, .group = 14, .params = {1}});
    ASSERT_EQ(v.size(), 64u);
    // The configured H1.23 comes back as the nine characters VNTH-1.23 at the start, ended by a
    // zero byte at offset 9; only the sum of the two little-endian words at 16 and 20 is pinned
    // below.
    EXPECT_EQ(std::string(v.begin(), v.begin() + 9), "VNTH-1.23");
    EXPECT_EQ(v[9], 0);
    EXPECT_EQ(load_le32(&v[16]) + load_le32(&v[20]), 0x10000000u);
    EXPECT_EQ(std::string(v.begin() + 54, v.begin() + 60), "VNT561");
}

// Writes a tagged application image and a core image with version 2.05 through the area commands.
void install_firmware(sim_host& host, const std::string& app_name)
{
    // One 32 KiB block of 0xFF with the tag written in; a failed ASSERT here returns from this
    // helper only, and the calling test carries on.
    bytes app(32768, 0xFF);
    ASSERT_TRUE(write_firmware_tag(app, {app_name, {1, 0, 0}}));
    host.command({.group = 8, .start = app_area, .end = app_area + 0x10000});
    // Group 10 needs its header, one reply read, then the 32 KiB data, in that order; the checksum
    // is the signed byte sum.
    host.write(make_header({.group = 10,
                            .size_code = 32,
                            .start = app_area,
                            .end = app_area + 32768,
                            .total = 65536,
                            .checksum = signed_sum_of(app)}));
    host.read();
    host.write(app);
    bytes core_tail(32768, 0xFF);
    core_tail[32768 - 12] = 5;  // units at 0x1FFF4, tens, hundreds
    core_tail[32768 - 11] = 0;
    core_tail[32768 - 10] = 2;
    // Only the last 32 KiB of the 128 KiB core area is sent: 0x20000 - 0x8000 = 0x18000, so byte
    // 32768 - 12 lands at 0x18000 + 0x7FF4 = 0x1FFF4, where digits 5, 0, 2 read as 2.05.
    const std::uint32_t last = core_area + 0x18000;
    host.command({.group = 8, .start = core_area, .end = core_area + 0x20000});
    host.write(make_header({.group = 10,
                            .size_code = 32,
                            .start = last,
                            .end = last + 32768,
                            .total = 0x20000,
                            .checksum = signed_sum_of(core_tail)}));
    host.read();
    host.write(core_tail);
}

TEST(Programmer, FirmwareNameComesFromTheApplicationAreaAndVersionFromTheCoreAtRestart)
{
    sim_host host;
    install_firmware(host, "W25QXX_APP");
    bytes v = host.command({.rx = true, .group = 14, .params = {1}});
    EXPECT_EQ(std::string(v.begin() + 32, v.begin() + 54), "W25QXX_APP            ");
    EXPECT_EQ(std::string(v.begin() + 5, v.begin() + 9), "1.00");  // not yet restarted

    EXPECT_TRUE(is_pass(host.command({.group = 17})));  // reset into the boot loader
    host.write(status_header());
    // After group 17 the old handle answers usb_no_device, so the host must take a new one from
    // sim.open() before the next command.
    EXPECT_EQ(host.last, usb_no_device);  // the old handle is gone
    host.connection = *host.sim.open();
    v = host.command({.rx = true, .group = 14, .params = {1}});
    EXPECT_EQ(std::string(v.begin() + 5, v.begin() + 9), "2.05");
    EXPECT_FALSE(is_pass(host.chip_command(1)));  // the boot loader opens no chip
    // Group 18 passes, and again a fresh connection is needed; after it command 1 opens the chip.
    EXPECT_TRUE(is_pass(host.command({.group = 18})));
    host.connection = *host.sim.open();
    EXPECT_TRUE(is_pass(host.chip_command(1)));
}

// Command 9, the pin test, passes on a closed chip, while the ID read, command 8, is refused until
// command 1 opens it and again after command 2.
TEST(Programmer, ChipCommandsButThePinTestNeedAnOpenChip)
{
    sim_host host;
    EXPECT_FALSE(is_pass(host.chip_command(8, true)));
    EXPECT_TRUE(is_pass(host.chip_command(9, true)));
    host.open_chip();
    EXPECT_TRUE(is_pass(host.chip_command(8, true)));
    EXPECT_TRUE(is_pass(host.chip_command(2)));
    EXPECT_FALSE(is_pass(host.chip_command(8, true)));
}

TEST(Programmer, HeaderWithTagOfTheWrongDirectionIsRefused)
{
    sim_host host;
    // Object 1 passes when open_chip sends it with the tx tag, so here it is refused on the rx tag
    // alone.
    EXPECT_FALSE(is_pass(host.command({.rx = true, .object = 1})));
}

struct id_case {
    const char* chip;
    const char* faults;
    std::uint8_t object;
    std::uint32_t id;
};

TEST(Programmer, ChipIdReplies)
{
    // Command 8 reports the id= value, or the one a chip-id fault puts in its place; command 14
    // gives 0xEF1600 for this part unless id90= sets it; no chip, open pin 2 and chip none all
    // give no_id.
    const id_case cases[] = {
        {"nor:size=8M,id=EF4017", "", 8, 0xEF4017},
        {"nor:size=8M,id=EF4017", "", 14, 0xEF1600},
        {"nor:size=8M,id=EF4017,id90=EF1699", "", 14, 0xEF1699},
        {"nor:size=8M,id=EF4017", "chip-id value=C84017", 8, 0xC84017},
        {"nor:size=8M,id=EF4017", "no-chip", 8, no_id},
        {"nor:size=8M,id=EF4017", "open-pin pin=2", 8, no_id},
        {"nand:size=128M,id=EFAA21", "", 8, 0xEFAA21},
        {"none", "", 8, no_id},
    };
    for (const auto& c : cases) {
        sim_host host(c.chip);
        ASSERT_TRUE(host.sim.configure("faults", c.faults));
        host.open_chip();
        const bytes r = host.chip_command(c.object, true);
        // Even with no chip the reply passes; only the ID bytes tell the outcome.
        EXPECT_TRUE(is_pass(r));
        EXPECT_EQ(reply_id(r), c.id) << c.chip << " " << c.faults;
    }
}

// The host takes these replies whatever their tag, so what could not be read
// shows in the result bytes; a read of a closed chip brings no data phase.
TEST(Programmer, QueriesThatReadNothingSayItInTheirResults)
{
    const std::tuple<const char*, std::uint8_t, bool, bytes> cases[] = {
        // chip, command, open first, result bytes 32..
        {"nor:size=8M,id=EF4017", 8, false, {0xFE, 0xFF, 0xFF}},
        {"nor:size=8M,id=EF4017", 14, false, {0xFE, 0xFF, 0xFF}},
        {"nor:size=8M,id=EF4017,regs=3", 6, false, {0xFF, 0xFF, 0xFF}},
        {"nor:size=8M,id=EF4017", 18, false, bytes(16, 0xFF)},
        {"i2c:size=2K", 18, true, bytes(16, 0xFF)},  // no unique ID to read
    };
    for (const auto& [chip, object, open, results] : cases) {
        sim_host host(chip);
        if (open)
            host.open_chip();
        const bytes r = host.chip_command(object, true);
        ASSERT_EQ(r.size(), 64u) << chip << " command " << int(object);
        EXPECT_EQ(bytes(r.begin() + 32, r.begin() + 32 + static_cast<std::ptrdiff_t>(results.size())), results)
            << chip << " command " << int(object);
    }
    for (const std::uint8_t object : {std::uint8_t{4}, std::uint8_t{16}}) {  // object read, security-register read
        sim_host host;
        EXPECT_FALSE(
            is_pass(host.command({.rx = true, .size_code = 32, .end = 32768, .total = 32768, .object = object})));
        // Asking for 32769 bytes, one more than a block, makes any data phase show as a non-empty
        // result; empty means a time-out or error.
        EXPECT_TRUE(host.read(32769).empty()) << "a data phase after a refused read " << int(object);
    }
}

TEST(Programmer, PinMap)
{
    // Each bit of byte 32 is one pin, pin n at bit n - 1: an open pin 3 clears bit 2, 0xFF - 0x04
    // = 0xFB, and ground at pin 4 or 5 shows as 0x08 or 0x10.
    const std::tuple<const char*, const char*, std::uint8_t> cases[] = {
        {"nor:size=1M,id=EF4014", "", 0xFF},
        {"nor:size=1M,id=EF4014", "open-pin pin=3", 0xFB},
        {"nor:size=1M,id=EF4014", "no-chip", 0x08},  // only ground (pin 4) answers
        {"mw:size=2K", "no-chip", 0x10},             // ground is pin 5 on a 93 part
    };
    for (const auto& [chip, faults, map] : cases) {
        sim_host host(chip);
        ASSERT_TRUE(host.sim.configure("faults", faults));
        host.open_chip();
        EXPECT_EQ(host.chip_command(9, true).at(32), map) << chip << " " << faults;
    }
}

TEST(Programmer, ProgramOverUnerasedChipMakesVerifyFail)
{
    sim_host host("nor:size=64K,id=EF4010");
    host.open_chip();
    bytes image(32768);
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<std::uint8_t>(i * 7);
    EXPECT_TRUE(is_pass(host.write_block(0, image, 65536)));
    EXPECT_EQ(host.read_block(0, 65536), image);

    bytes other(32768, 0x5A);
    EXPECT_TRUE(is_pass(host.write_block(0, other, 65536)));
    const bytes back = host.read_block(0, 65536);
    EXPECT_NE(back, other);
    // Programming without an erase only clears bits: image[1] is 7 and 0x07 & 0x5A = 0x02, yet the
    // write itself still passed.
    EXPECT_EQ(back[1], image[1] & 0x5A);

    // Object 3 over the whole 64 KiB chip erases it, so block 0 reads back all 0xFF.
    EXPECT_TRUE(is_pass(host.command({.start = 0, .end = 65536, .total = 65536, .object = 3})));
    EXPECT_EQ(host.read_block(0, 65536), bytes(32768, 0xFF));
}

TEST(Programmer, UniformBlocksTravelWithoutDataPhase)
{
    sim_host host("nor:size=64K,id=EF4010");
    host.open_chip();
    // A uniform header with value 0 fills bytes 32768 to 65535 with zeros; no data phase follows
    // it, and two replies come back, a 64-byte packet and then the pass.
    host.write(make_header({.size_code = 32,
                            .start = 32768,
                            .end = 65536,
                            .total = 65536,
                            .checksum = 0,
                            .object = 5,
                            .uniform_flag = 1,
                            .uniform_value = 0x00}));
    EXPECT_EQ(host.read().size(), 64u);
    EXPECT_TRUE(is_pass(host.read()));
    const bytes reply =
        host.command({.rx = true, .size_code = 32, .start = 32768, .end = 65536, .total = 65536, .object = 4});
    EXPECT_EQ(reply[hdr::uniform_flag], 1);
    EXPECT_EQ(reply[hdr::uniform_value], 0x00);
    host.read();
    EXPECT_EQ(host.last, usb_timeout);  // no data phase follows
}

TEST(Programmer, DamagedBlockIsRefusedAndNotProgrammed)
{
    sim_host host("nor:size=64K,id=EF4010");
    host.open_chip();
    bytes image(32768, 0x12);
    // The checksum is one above the real sum, so after the data the reply fails and the block
    // keeps its erased 0xFF.
    host.command({.size_code = 32, .end = 32768, .total = 32768, .checksum = sum(image) + 1, .object = 5});
    host.write(image);
    EXPECT_FALSE(is_pass(host.read()));
    EXPECT_EQ(host.read_block(0, 32768), bytes(32768, 0xFF));
}

TEST(Programmer, BlockPastTheChipEndRepeatsTheTransferBuffer)
{
    sim_host host("i2c:size=256");
    host.download_job(job_for(chip_i2c_eeprom, 256));
    host.open_chip();
    bytes image(32768);
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<std::uint8_t>(i % 251);
    EXPECT_TRUE(is_pass(host.write_block(0, image, 256)));
    EXPECT_EQ(host.read_block(0, 256), image);  // the same whole block verifies
}

TEST(Programmer, BlankCheckReportsFirstNonBlankAddressAndValue)
{
    sim_host host("nor:size=1M,id=EF4014");
    const std::uint8_t value[] = {0x3C};
    host.sim.socket()->program(0x80, value);
    host.open_chip();
    // Blank check, object 13, over the whole 1 MiB reports the first non-blank address
    // little-endian at 32, a found flag at 37 and the byte at 39; after command 12 the flag is 0.
    const bytes r = host.command({.start = 0, .end = 1u << 20, .total = 1u << 20, .object = 13});
    ASSERT_TRUE(is_pass(r));
    EXPECT_EQ(load_le32(&r[32]), 0x80u);
    EXPECT_EQ(r[37], 1);
    EXPECT_EQ(r[39], 0x3C);
    host.chip_command(12);  // non-blank erase
    EXPECT_EQ(host.command({.start = 0, .end = 1u << 20, .total = 1u << 20, .object = 13})[37], 0);
}

TEST(Programmer, RegistersSecurityRegistersAndUid)
{
    sim_host host("nor:size=8M,id=EF4017,regs=3,secreg=768,uid=00112233445566778899AABBCCDDEEFF");
    host.open_chip();
    // Object 7 writes the three register bytes from params; command 6 returns them at 32 to 34.
    EXPECT_TRUE(is_pass(host.command({.object = 7, .params = {0x1C, 0x02, 0x60}})));
    const bytes regs = host.chip_command(6, true);
    EXPECT_EQ(bytes(regs.begin() + 32, regs.begin() + 35), (bytes{0x1C, 0x02, 0x60}));

    EXPECT_TRUE(is_pass(host.chip_command(15)));
    bytes image(8192, 0xFF);
    image[0] = 0x01;
    image[767] = 0x7F;
    image[768] = 0x00;  // past the registers: not stored
    // size_code 8 carries all 8192 bytes, but only the first 768, the secreg= size, are stored;
    // command 15 had to pass first, and the result is read with 65 bytes and 5 s.
    host.command({.size_code = 8, .end = 8192, .total = 8192, .object = 17});
    host.write(image);
    EXPECT_TRUE(is_pass(host.read(65, 5000)));
    host.command({.rx = true, .size_code = 8, .end = 8192, .total = 8192, .object = 16});
    const bytes back = host.read(8193, 5000);
    ASSERT_EQ(back.size(), 8192u);
    EXPECT_EQ(back[0], 0x01);
    EXPECT_EQ(back[767], 0x7F);
    EXPECT_EQ(back[768], 0xFF);

    const bytes uid = host.chip_command(18, true);
    EXPECT_EQ(uid[32], 0x00);
    EXPECT_EQ(uid[47], 0xFF);
}

TEST(Programmer, NandJobWithOtherGeometryCannotOpenTheChip)
{
    sim_host host("nand:size=128M,id=EFAA21");
    wusb_def job;
    job.set_chip_type(chip_spi_nand);
    job.set_chip_size(128u << 20);
    // With 4096 at offset 412 and 262144 at 416 the job downloads but the chip will not open; 2048
    // and 131072 let it open.
    job.put_u16(412, 4096);
    job.put_u32(416, 262144);
    EXPECT_TRUE(is_pass(host.download_job(job.bytes())));
    EXPECT_FALSE(is_pass(host.chip_command(1)));
    job.put_u16(412, 2048);
    job.put_u32(416, 131072);
    host.download_job(job.bytes());
    EXPECT_TRUE(is_pass(host.chip_command(1)));
}

TEST(Programmer, JobOfAnotherFamilyFindsNoChip)
{
    sim_host host("nor:size=8M,id=EF4017");
    host.download_job(job_for(chip_spi_nand, 128u << 20));
    host.open_chip();
    EXPECT_EQ(reply_id(host.chip_command(8, true)), no_id);
}

TEST(Programmer, JobBlockRoundTrip)
{
    sim_host host;
    bytes job = job_for(chip_spi_nor, 8u << 20);
    // Byte 2047 is the last of the 2048-byte job, so a short or shifted group 16 read-back would
    // miss it.
    job[2047] = 0xA5;
    EXPECT_TRUE(is_pass(host.download_job(job)));
    EXPECT_TRUE(is_pass(host.command({.rx = true, .group = 16, .size_code = 2})));
    EXPECT_EQ(host.read(2049), job);
}

TEST(Programmer, UserAreaUniformAndDataBlocks)
{
    sim_host host;
    EXPECT_TRUE(is_pass(host.command({.group = 3, .start = 0, .end = 65536})));
    bytes block(32768, 0x00);
    block[5] = 9;
    host.write(make_header(
        {.group = 5, .size_code = 32, .start = 32768, .end = 65536, .total = 65536, .checksum = sum(block)}));
    host.write(block);  // no acknowledgement before the data
    EXPECT_TRUE(is_pass(host.read()));

    EXPECT_TRUE(is_pass(host.command({.rx = true, .group = 4, .size_code = 32, .start = 0, .end = 32768})));
    // Block 0 was never written, so its read is one 64-byte uniform header with 0xFF instead of 32
    // KiB.
    const bytes uniform = host.read(32769);
    ASSERT_EQ(uniform.size(), 64u);
    EXPECT_EQ(uniform[hdr::uniform_flag], 1);
    EXPECT_EQ(uniform[hdr::uniform_value], 0xFF);
    host.command({.rx = true, .group = 4, .size_code = 32, .start = 32768, .end = 65536});
    EXPECT_EQ(host.read(32769), block);
}

TEST(Programmer, WorkAreaDropsBlockWithWrongSignedChecksum)
{
    sim_host host;
    const std::uint32_t at = 0x0800C000;
    host.command({.group = 11, .start = at, .end = at + 2048});
    bytes job(2048, 0xFF);
    job[0] = 0x42;
    host.write(make_header({.group = 13,
                            .size_code = 2,
                            .start = at,
                            .end = at + 2048,
                            .total = 2048,
                            .checksum = sum(job)}));  // unsigned: wrong for this area
    host.read();
    host.write(job);
    host.command({.rx = true, .group = 12, .size_code = 2, .start = at, .end = at + 2048, .total = 2048});
    EXPECT_EQ(host.read(2049)[0], 0xFF);

    host.write(make_header(
        {.group = 13, .size_code = 2, .start = at, .end = at + 2048, .total = 2048, .checksum = signed_sum_of(job)}));
    host.read();
    host.write(job);
    host.command({.rx = true, .group = 12, .size_code = 2, .start = at, .end = at + 2048, .total = 2048});
    EXPECT_EQ(host.read(2049), job);
}

TEST(Programmer, NewCommandDiscardsRepliesTheHostNeverRead)
{
    sim_host host;
    host.open_chip();
    // This ID reply is never read; the status header next still gets its pass, and the stale reply
    // is gone, so the following read times out.
    host.write(make_header({.rx = true, .object = 8}));
    EXPECT_TRUE(is_pass(host.read_after(status_header())));
    host.read();
    EXPECT_EQ(host.last, usb_timeout);
}

}  // namespace
}  // namespace vnt::sim::test
