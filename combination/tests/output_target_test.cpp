/*
 * Checks how output_target_for turns a typed save name into a trimmed path and an output format.
 */
#include "combination/merge/output_target.h"

#include <gtest/gtest.h>

namespace vnt::combination {
namespace {

TEST(MergeOutputName, FormatFollowsTheNameAlone)
{
    struct name_case {
        std::string_view chosen;
        std::string path;
        output_format format;
    };
    // Only a trailing .hex, in any case, selects HEX. Any other name gets .bin appended unless it
    // already ends in .bin in some case, so image.hex.txt and a bare hex stay binary. A blank name
    // yields nothing.
    const name_case cases[] = {
        {"out", "out.bin", output_format::binary},
        {"out.bin", "out.bin", output_format::binary},
        {"out.Bin", "out.Bin", output_format::binary},
        {"out.HEX", "out.HEX", output_format::hex},
        {" dir/文件.hex ", "dir/文件.hex", output_format::hex},
        {"image.hex.txt", "image.hex.txt.bin", output_format::binary},
        {"hex", "hex.bin", output_format::binary},
    };
    for (const auto& c : cases) {
        const auto target = output_target_for(c.chosen);
        ASSERT_TRUE(target) << c.chosen;
        EXPECT_EQ(target->path, c.path);
        EXPECT_EQ(target->format, c.format) << c.chosen;
    }
    EXPECT_FALSE(output_target_for("  "));
}

}  // namespace
}  // namespace vnt::combination
