/*
 * Checks that GetCurrentDirectory copies the working directory into a buffer of the given room,
 * cuts it to room minus one with a terminator, and writes nothing when the room is zero.
 */
#include "core/current_directory.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

namespace vnt {
namespace {

TEST(CurrentDirectory, IsTheWorkingDirectoryCutToTheGivenRoom)
{
    const std::wstring cwd = std::filesystem::current_path().wstring();
    std::array<wchar_t, 4096> buf{};
    ASSERT_EQ(GetCurrentDirectory(buf.size(), buf), cwd.size());
    EXPECT_EQ(std::wstring(buf.data()), cwd);

    std::array<wchar_t, 8> small;
    small.fill(L'#');
    // Room 3 holds two characters and the terminator, so small[3] keeps its '#'.
    EXPECT_EQ(GetCurrentDirectory(3, small), std::min<std::size_t>(2, cwd.size()));
    EXPECT_EQ(small[std::min<std::size_t>(2, cwd.size())], L'\0');
    EXPECT_EQ(small[3], L'#');
    EXPECT_EQ(GetCurrentDirectory(0, small), 0u);
}

}  // namespace
}  // namespace vnt
