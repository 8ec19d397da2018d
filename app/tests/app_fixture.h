// A private, writable copy of the generated data tree per test, recorded as
// the application directory.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/device_catalog.h"
#include "core/app_dir.h"

namespace vnt::app::test {

namespace fs = std::filesystem;

class data_tree_test : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / ("vnt_app_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::copy(VNT_TEST_DATA_DIR, app_dir(), fs::copy_options::recursive);
        ASSERT_TRUE(set_app_dir(app_dir()));
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path app_dir() const { return dir_ / "app"; }
    fs::path file(const std::string& name) const { return dir_ / name; }

    // The one device of the loaded database with this name.
    static device_entry device(std::string_view name)
    {
        const auto found = lookup_device(name).matches;
        EXPECT_EQ(found.size(), 1u) << name;
        return found.empty() ? device_entry{} : found.front();
    }

private:
    fs::path dir_;
};

}  // namespace vnt::app::test
