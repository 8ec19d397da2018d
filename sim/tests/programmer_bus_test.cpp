// Several programmers on one simulated bus: each has its state, its faults
// and its port; a programmer enumerated anew gets a new device number in the
// same port.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include <unistd.h>

#include "sim/programmer_bus.h"
#include "sim/tests/sim_host.h"

namespace vnt::sim::test {
namespace {

namespace fs = std::filesystem;

class ProgrammerBus : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() / ("vnt561sim-bus-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Every programmer gets its own manual_clock, and the data folder does not exist. Environment
    // lookups read only the given map, so tests set the VNT561_SIM variables without touching the
    // process environment.
    std::unique_ptr<programmer_bus> make_bus(std::map<std::string, std::string> env)
    {
        return std::make_unique<programmer_bus>([] { return std::make_unique<manual_clock>(); },
                                                fs::path("no-such-data-dir"),
                                                [env](std::string_view name) -> std::optional<std::string> {
                                                    const auto found = env.find(std::string(name));
                                                    if (found == env.end())
                                                        return std::nullopt;
                                                    return found->second;
                                                });
    }

    // The first six bytes of programmer `index`'s answer to a status poll.
    static std::string status_tag(programmer_bus& bus, std::size_t index)
    {
        auto programmer = bus.at(index);
        const auto connection = *programmer->open();
        const bytes header = status_header();
        programmer->bulk_write(connection, out_endpoint, header, 100);
        bytes reply(packet_size + 1);
        // A negative read result clamps to an empty reply. Up to five bytes of the reply are
        // returned, fewer if it is shorter.
        reply.resize(static_cast<std::size_t>(std::max(0, programmer->bulk_read(connection, in_endpoint, reply, 100))));
        programmer->close(connection);
        return std::string(reply.begin(), reply.begin() + std::min<std::size_t>(5, reply.size()));
    }

    fs::path folder;
};

TEST_F(ProgrammerBus, EachProgrammerKeepsItsStateInItsOwnFolderAndOneKeepsTheFolderItself)
{
    // One programmer keeps its ram directly in the state folder. Three programmers get subfolders
    // 1, 2 and 3.
    const struct {
        const char* count;
        std::vector<fs::path> folders;
    } cases[] = {
        {"1", {""}},
        {"3", {"1", "2", "3"}},
    };
    for (const auto& c : cases) {
        fs::remove_all(folder);
        // Destroying the bus right away shows the folders are created by construction alone.
        make_bus({{"VNT561_SIM_PROGRAMMERS", c.count}, {"VNT561_SIM_STATE", folder.string()}}).reset();
        for (const auto& sub : c.folders)
            EXPECT_TRUE(fs::exists(folder / sub / "ram")) << c.count << " programmers: " << (folder / sub);
        EXPECT_EQ(fs::exists(folder / "1" / "ram"), c.folders.size() > 1) << c.count << " programmers";
    }
}

TEST_F(ProgrammerBus, AFaultRuleHitsTheProgrammerItNamesOrEveryOne)
{
    auto bus = make_bus({{"VNT561_SIM_PROGRAMMERS", "3"}});
    // programmer=2 numbers from one, so only index 1 turns busy. With no programmer option the
    // rule hits every programmer.
    ASSERT_TRUE(bus->configure("faults", "busy count=all programmer=2"));
    EXPECT_EQ(status_tag(*bus, 0), "Pass ");
    EXPECT_EQ(status_tag(*bus, 1), "Busy ");
    EXPECT_EQ(status_tag(*bus, 2), "Pass ");

    ASSERT_TRUE(bus->configure("faults", "busy count=all"));
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(status_tag(*bus, i), "Busy ") << "programmer " << i + 1;
}

TEST_F(ProgrammerBus, SettingsMadeBeforeTheNumberChangesStayAndOneProgrammerCanBeSetAlone)
{
    auto bus = make_bus({});
    ASSERT_TRUE(bus->configure("faults", "busy count=all"));
    // Raising the count applies earlier settings to the programmers it adds.
    ASSERT_TRUE(bus->configure("programmers", "2"));
    ASSERT_EQ(bus->size(), 2u);
    EXPECT_EQ(status_tag(*bus, 1), "Busy ");

    // configure with a number applies to that programmer alone, counted from one. A number beyond
    // the bus size is rejected, as are the counts 0 and 17.
    ASSERT_TRUE(bus->configure(1, "faults", ""));
    EXPECT_EQ(status_tag(*bus, 0), "Pass ");
    EXPECT_EQ(status_tag(*bus, 1), "Busy ");
    EXPECT_FALSE(bus->configure(3, "faults", "")) << "no third programmer";
    EXPECT_FALSE(bus->configure("programmers", "0"));
    EXPECT_FALSE(bus->configure("programmers", "17"));
}

TEST_F(ProgrammerBus, AProgrammerEnumeratedAnewKeepsItsPortAndGetsANewDeviceNumber)
{
    auto bus = make_bus({{"VNT561_SIM_PROGRAMMERS", "3"}});
    const auto before = bus->devices();
    ASSERT_EQ(before.size(), 3u);
    // Ports run 1-1.1 to 1-1.3 in programmer order, and each programmer has its own device number.
    EXPECT_EQ(before[0].port_path, "1-1.1");
    EXPECT_EQ(before[2].port_path, "1-1.3");
    EXPECT_NE(before[0].devnum, before[1].devnum);

    // Replugging programmer 2 (index 1) keeps its port path but gives it a new device number. The
    // other two entries compare equal to before.
    ASSERT_TRUE(bus->configure(2, "plugged", "0"));
    EXPECT_FALSE(bus->devices()[1].plugged);
    ASSERT_TRUE(bus->configure(2, "plugged", "1"));
    const auto after = bus->devices();
    EXPECT_EQ(after[1].port_path, before[1].port_path);
    EXPECT_NE(after[1].devnum, before[1].devnum);
    for (std::size_t i : {0u, 2u})
        EXPECT_EQ(after[i], before[i]) << "programmer " << i + 1 << " was not touched";
}

}  // namespace
}  // namespace vnt::sim::test
