/*
 * Drives update_search by hand, with the test playing the fetcher: it feeds page text or success
 * flags and checks the step, the next address, the question and the log lines. The search runs
 * listing, product page, confirm, package, signature, then finished. package_ready is true only
 * after both downloads succeed. Other tests cover the early ends and which update sites the
 * constructor accepts.
 */
#include "app/models/update_search.h"

#include <gtest/gtest.h>

namespace vnt {
namespace {

constexpr std::string_view site = "https://maker.example";
// Two listing entries, 2.31 and 2.40. With our version at 230, the search moves on to 240.html.
constexpr std::string_view listing = R"(<a href="/gongsimianmao/231.html" title="VANTO32 FLASH V2.31">a</a>)"
                                     R"(<a href="/gongsimianmao/240.html" title="VANTO32 FLASH V2.40">b</a>)";
// One download entry whose link ends in .deb, which the search takes as a package; the .exe case
// below is not taken.
constexpr std::string_view product_page =
    R"(<a href="/uploads/allimg/20240101/vnt561_2.40.deb">VANTO32 FLASH V2.40.deb</a>)";

TEST(UpdateSearch, NewerVersionLeadsToTheQuestionAndThePackage)
{
    // Site, this program's version 230, and English texts.
    update_search search(std::string(site), 230, false);
    ASSERT_EQ(search.step(), update_step::fetch_listing);
    EXPECT_EQ(search.address(), "https://maker.example/gongsimianmao/");
    search.page_fetched(listing);
    ASSERT_EQ(search.step(), update_step::fetch_product_page);
    EXPECT_EQ(search.address(), "https://maker.example/gongsimianmao/240.html");
    search.page_fetched(product_page);
    ASSERT_EQ(search.step(), update_step::confirm);
    EXPECT_EQ(search.question().line1, "web have new versions ?");
    search.answered(true);
    ASSERT_EQ(search.step(), update_step::fetch_package);
    EXPECT_EQ(search.address(), "https://maker.example/uploads/allimg/20240101/vnt561_2.40.deb");
    search.package_fetched(true);
    ASSERT_EQ(search.step(), update_step::fetch_signature);
    // The signature address is the package address with a suffix appended.
    EXPECT_EQ(search.address(), "https://maker.example/uploads/allimg/20240101/vnt561_2.40.deb.sig");
    EXPECT_FALSE(search.package_ready()) << "not without its signature";
    search.signature_fetched(true);
    EXPECT_EQ(search.step(), update_step::finished);
    EXPECT_TRUE(search.package_ready());
    // Each page's OK line is followed by the link and title of every entry found, in page order.
    EXPECT_EQ(search.lines(),
              (std::vector<std::string>{"download mainPage.html = OK", "231.html", "VANTO32 FLASH V2.31", "240.html",
                                        "VANTO32 FLASH V2.40", "download DownloadPage.html = OK",
                                        "240101/vnt561_2.40.deb", "VANTO32 FLASH V2.40.deb"}));
}

TEST(UpdateSearch, APackageIsReadyOnlyWithItsSignature)
{
    // A failed signature leaves nothing ready either way. When the package failed, the search had
    // already finished, and the signature call is ignored.
    for (const bool package_arrived : {false, true}) {
        update_search search(std::string(site), 230, false);
        search.page_fetched(listing);
        search.page_fetched(product_page);
        search.answered(true);
        search.package_fetched(package_arrived);
        search.signature_fetched(false);
        EXPECT_EQ(search.step(), update_step::finished) << package_arrived;
        EXPECT_FALSE(search.package_ready()) << package_arrived;
    }
}

TEST(UpdateSearch, EndsEarly)
{
    struct end_case {
        const char* what;
        std::uint32_t ours;
        std::optional<std::string_view> listing_page;
        std::optional<std::string_view> product;
        bool answer;
        std::string last_line;
    };
    // Every case feeds both pages and an answer no matter where the search stopped. Calls after
    // the end change nothing, so the last line shows where it ended. A nullopt page is a failed
    // fetch, and the same version counts as nothing newer.
    const end_case cases[] = {
        {"no net", 230, std::nullopt, std::nullopt, true, "download = Fail or no net."},
        {"same version", 240, listing, std::nullopt, true, "VANTO32 FLASH V2.40"},
        {"no entries", 230, "<html></html>", std::nullopt, true, "download mainPage.html = OK"},
        {"product page missing", 230, listing, std::nullopt, true, "download = Fail or no net."},
        {"declined", 230, listing, product_page, false, "VANTO32 FLASH V2.40.deb"},
        {"no Debian package", 230, listing,
         R"(<a href="/uploads/allimg/20240101/setup_2.40.exe">VANTO32 FLASH V2.40.exe</a>)", true,
         "VANTO32 FLASH V2.40.exe"},
    };
    for (const auto& c : cases) {
        update_search search(std::string(site), c.ours, false);
        search.page_fetched(c.listing_page);
        search.page_fetched(c.product);
        search.answered(c.answer);
        EXPECT_EQ(search.step(), update_step::finished) << c.what;
        EXPECT_FALSE(search.package_ready()) << c.what;
        ASSERT_FALSE(search.lines().empty()) << c.what;
        EXPECT_EQ(search.lines().back(), c.last_line) << c.what;
    }
}

TEST(UpdateSearch, OnlyHttpsOrTheLoopback)
{
    // Plain http is allowed only to a loopback host followed by nothing, '/' or ':'. A longer host
    // name, or a user part before '@', is refused even over https.
    const std::pair<std::string, bool> cases[] = {
        {"https://maker.example", true},
        {"http://127.0.0.1:8080", true},
        {"http://localhost", true},
        {"http://[::1]:99/base", true},
        {"http://maker.example", false},
        {"http://localhost.evil.example", false},
        {"ftp://maker.example", false},
        {"https://", false},
        {"", false},
        {"http://localhost:80@maker.example/", false},
        {"https://user@maker.example", false},
    };
    for (const auto& [address, accepted] : cases) {
        EXPECT_EQ(update_site_problem(address, false).empty(), accepted) << address;
    }
    // An empty site fails the check in the constructor, which logs that one problem line and ends
    // the search at once.
    update_search none("", 230, true);
    EXPECT_EQ(none.step(), update_step::finished) << "searches nothing";
    EXPECT_EQ(none.lines().size(), 1u);
}

}  // namespace
}  // namespace vnt
