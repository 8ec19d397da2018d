/*
 * Feeds HTML built by listing_item and package_item to the update page scanners. It checks the
 * entries found, the limits on count and length, the choice of the newest version and the
 * addresses joined from a site and a link. software_version is checked on its own against titles
 * with and without a leading V.
 */
#include "app/models/update_pages.h"

#include <gtest/gtest.h>

namespace vnt {
namespace {

using entries = std::vector<update_entry>;

// One listing entry: a link under the listing path followed by a quoted title attribute.
std::string listing_item(std::string_view link, std::string_view title)
{
    return "<li><a href=\"/gongsimianmao/" + std::string(link) + "\" title=\"" + std::string(title) + "\">x</a></li>\n";
}

// The title starts gap + 2 characters after the link's closing quote (">", the padding and "<b>").
// The default gives 4, and 70 gives 72, beyond the 60 the scanner allows.
std::string package_item(std::string_view link, std::string_view title, std::size_t gap = 2)
{
    return "<a href=\"/uploads/allimg/20" + std::string(link) + "\">" + std::string(gap - 2, ' ') + "<b>" +
           std::string(title) + "</b></a>\n";
}

TEST(UpdatePages, ListingEntriesAndTheNewestVersion)
{
    // The bare path link and the ?page=2 link are skipped because a quote or '?' follows the path.
    // The first entry is kept but carries no version.
    const std::string page =
        "<html>" + listing_item("list.html", "Products") + "<a href=\"/gongsimianmao/\">home</a>" +
        "<a href=\"/gongsimianmao/?page=2\">next</a>" + listing_item("231.html", "VANTO32 FLASH V2.31") +
        listing_item("240.html", "VANTO32 FLASH V2.40") + listing_item("240b.html", "VANTO32 FLASH V2.40") + "</html>";
    const auto found = scan_product_listing(page);
    EXPECT_EQ(found, (entries{{"list.html", "Products"},
                              {"231.html", "VANTO32 FLASH V2.31"},
                              {"240.html", "VANTO32 FLASH V2.40"},
                              {"240b.html", "VANTO32 FLASH V2.40"}}));
    // Version 240 comes from the last four characters "2.40", and entry 3 ties without replacing
    // entry 2.
    EXPECT_EQ(best_listing_entry(found), (best_update{2, 240})) << "the earlier of two equal versions";
    // The newest listed version must beat this program's own 230.
    EXPECT_GT(best_listing_entry(found)->version, software_version("VNT-561B [64GB] V2.30"));
    EXPECT_EQ(product_page_address("https://maker.example", found[2].link),
              "https://maker.example/gongsimianmao/240.html");
}

TEST(UpdatePages, ListingLimits)
{
    std::string page;
    // Twelve entries are offered, but scanning stops at ten.
    for (int i = 0; i < 12; ++i) {
        page += listing_item(std::to_string(i), "VANTO32 FLASH V1.0" + std::to_string(i % 10));
    }
    EXPECT_EQ(scan_product_listing(page).size(), 10u);

    const std::string long_title(200, 'T');
    // The 200-character title is cut to its first 127 characters rather than rejected.
    const auto cut = scan_product_listing(listing_item("a", long_title) + listing_item(std::string(40, 'L'), "x"));
    ASSERT_EQ(cut.size(), 1u) << "a link over 32 characters is no entry";
    EXPECT_EQ(cut[0].title, long_title.substr(0, 127));
    EXPECT_TRUE(scan_product_listing("/gongsimianmao/1 never closed").empty());
    // A title without the product prefix has no version, so there is no best entry.
    EXPECT_FALSE(best_listing_entry({{"a", "Other product 9.99"}}));
}

TEST(UpdatePages, DownloadPageSkipsRarAndDistantTitles)
{
    // The .rar link is dropped before its title is read, and the .exe whose title lies 72
    // characters on is dropped. The best of the remaining two is index 0, read from the four
    // characters before ".exe".
    const std::string page = package_item("230101/setup.rar", "VANTO32 FLASH V2.40.rar") +
                             package_item("230101/far.exe", "VANTO32 FLASH V2.50.exe", 70) +
                             package_item("230102/setup.exe", "VANTO32 FLASH V2.40.exe") +
                             package_item("230103/old.exe", "VANTO32 FLASH V2.31.exe");
    const auto found = scan_download_page(page);
    EXPECT_EQ(found, (entries{{"230102/setup.exe", "VANTO32 FLASH V2.40.exe"},
                              {"230103/old.exe", "VANTO32 FLASH V2.31.exe"}}));
    EXPECT_EQ(best_download_entry(found), (best_update{0, 240}));
    EXPECT_EQ(package_address("https://maker.example", found[0].link),
              "https://maker.example/uploads/allimg/20230102/setup.exe");
}

TEST(UpdatePages, DownloadPageEndsWithoutAnyTitle)
{
    // The first title comes before its link, so each link's next prefixed title lies more than 60
    // characters on and nothing is taken.
    EXPECT_TRUE(scan_download_page("<b>VANTO32 FLASH 2.41.exe</b><a href=\"/uploads/allimg/20x/a.exe\">a</a>" +
                                   package_item("x/b.exe", "VANTO32 FLASH 2.42.exe", 70))
                    .empty());
    // With no prefixed text after a link, the scan ends at once.
    EXPECT_TRUE(scan_download_page("<a href=\"/uploads/allimg/20x/a.exe\">no product name here</a>").empty());
}

TEST(UpdatePages, SoftwareVersionFromTheTitle)
{
    // Only the last four characters count, so "V3.05" gives 305 and an empty title gives 0.
    const std::pair<std::string, std::uint32_t> cases[] = {
        {"VNT-561B [64GB] V2.30", 230}, {"X V3.05", 305}, {"2.31", 231}, {"", 0}};
    for (const auto& [title, version] : cases) {
        EXPECT_EQ(software_version(title), version) << title;
    }
}

}  // namespace
}  // namespace vnt
