// The software-update check's reading of the maker's pages: the entries of
// the product listing and of a product's download page, the versions their
// titles carry, and the addresses built from the maker's site. Pure functions
// over page text; fetching the pages and the package belongs to the window.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vnt {

inline constexpr std::size_t update_page_max_entries = 10;
inline constexpr std::string_view update_title_prefix = "VANTO32 FLASH";

struct update_entry {
    std::string link;
    std::string title;
    friend bool operator==(const update_entry&, const update_entry&) = default;
};

struct best_update {
    std::size_t index = 0;
    std::uint32_t version = 0;
    friend bool operator==(const best_update&, const best_update&) = default;
};

// Product links after "/gongsimianmao/" with the quoted title that follows.
std::vector<update_entry> scan_product_listing(std::string_view page);
// File links after "/uploads/allimg/20" with the "VANTO32 FLASH" text that
// follows within 60 characters; ".rar" files are skipped.
std::vector<update_entry> scan_download_page(std::string_view page);

// The highest version among the entries whose title begins with
// "VANTO32 FLASH"; the earlier entry wins a tie. On the listing the version
// is the title's last four characters, on the download page the four before
// those (".exe" and the like end the title); dots are skipped.
std::optional<best_update> best_listing_entry(const std::vector<update_entry>& entries);
std::optional<best_update> best_download_entry(const std::vector<update_entry>& entries);

// This program's version from the last four characters of its title
// ("... V2.30" gives 230).
std::uint32_t software_version(std::string_view product_title);

// Addresses on the maker's site (given without a trailing slash).
std::string product_listing_address(std::string_view site);
std::string product_page_address(std::string_view site, std::string_view link);
std::string package_address(std::string_view site, std::string_view link);

}  // namespace vnt
