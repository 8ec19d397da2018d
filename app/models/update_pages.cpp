/*
 * Scans update page text with plain finds rather than an HTML parser. Each scan seeks a fixed path
 * marker and reads the link up to the next quote. The title is then taken either from the next
 * quoted attribute (listing) or from the product prefix up to the next '<' (download page). Link
 * and title lengths are capped by the limits below, and a failed check resumes just past the
 * marker, so broken markup loses only its own entry. The best_ functions turn titles into versions
 * through deccharToint and keep the highest, and the address builders join site, marker and link.
 */
#include "app/models/update_pages.h"

#include "core/decimal_text.h"

namespace vnt {
namespace {

constexpr std::string_view listing_marker = "/gongsimianmao/";
constexpr std::string_view package_marker = "/uploads/allimg/20";
// Longest accepted link. find_within is given one more, so a closing quote at most 32 characters
// on is found.
constexpr std::size_t listing_link_max = 32;
constexpr std::size_t package_link_max = 64;
// How far a title quote or the '<' ending a title is sought.
constexpr std::size_t title_search_max = 256;
constexpr std::size_t title_max = 127;
// Most characters allowed between a download link's closing quote and its title.
constexpr std::size_t title_gap_max = 60;
// Version text is four characters, such as "2.40".
constexpr std::size_t version_chars = 4;

// Position of `c` at or after `from` and less than `limit` characters on; npos when not there.
std::size_t find_within(std::string_view page, char c, std::size_t from, std::size_t limit)
{
    const std::size_t at = page.find(c, from);
    // at - from < limit keeps only near matches. For example, with from 10 and limit 33, a quote
    // at 42 is accepted but one at 43 is not.
    return at != std::string_view::npos && at - from < limit ? at : std::string_view::npos;
}

// A digit or a letter (and anything above 'Z') starts a product link.
bool starts_link(char c)
{
    const auto code = static_cast<unsigned char>(c);
    // Rejects control characters, space, punctuation below '0', and ':' through '@'. A quote or
    // '?' right after the marker is therefore no link.
    return code >= 0x30 && !(code >= 0x3A && code <= 0x40);
}

std::optional<std::uint32_t> version_at(std::string_view title, std::size_t from_end)
{
    // Titles without the product prefix give no version. from_end skips trailing characters, so 4
    // on a title ending "2.40.exe" reads "2.40".
    if (!title.starts_with(update_title_prefix) || title.size() < from_end + version_chars) {
        return std::nullopt;
    }
    return deccharToint(title.substr(title.size() - from_end - version_chars), version_chars);
}

std::optional<best_update> best_entry(const std::vector<update_entry>& entries, std::size_t from_end)
{
    std::optional<best_update> best;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto version = version_at(entries[i].title, from_end);
        // Strict > keeps the earlier entry on a tie, and entries without a version are passed
        // over.
        if (version && (!best || *version > best->version)) {
            best = best_update{i, *version};
        }
    }
    return best;
}

}  // namespace

std::vector<update_entry> scan_product_listing(std::string_view page)
{
    std::vector<update_entry> entries;
    std::size_t at = 0;
    while (entries.size() < update_page_max_entries) {
        const std::size_t marker = page.find(listing_marker, at);
        if (marker == std::string_view::npos) {
            break;
        }
        const std::size_t link_start = marker + listing_marker.size();
        // Moving past the marker before any check means each failed candidate still advances the
        // search, so the loop ends.
        at = link_start;
        // A marker at the very end of the page, or one followed by a quote, '?' or other such
        // punctuation, is no product link.
        if (link_start >= page.size() || !starts_link(page[link_start])) {
            continue;
        }
        const std::size_t link_end = find_within(page, '"', link_start, listing_link_max + 1);
        if (link_end == std::string_view::npos) {
            continue;
        }
        // The next quote after the link's closing quote opens the title, as with a title attribute
        // that follows the href.
        const std::size_t title_open = find_within(page, '"', link_end + 1, title_search_max);
        if (title_open == std::string_view::npos) {
            continue;
        }
        const std::size_t title_close = find_within(page, '"', title_open + 1, title_search_max);
        if (title_close == std::string_view::npos) {
            continue;
        }
        const std::string_view title = page.substr(title_open + 1, title_close - title_open - 1);
        entries.push_back(
            {std::string(page.substr(link_start, link_end - link_start)), std::string(title.substr(0, title_max))});
        // Resume after the title, so its text is not searched for markers.
        at = title_close + 1;
    }
    return entries;
}

std::vector<update_entry> scan_download_page(std::string_view page)
{
    std::vector<update_entry> entries;
    std::size_t at = 0;
    while (entries.size() < update_page_max_entries) {
        const std::size_t marker = page.find(package_marker, at);
        if (marker == std::string_view::npos) {
            break;
        }
        const std::size_t link_start = marker + package_marker.size();
        at = link_start;
        const std::size_t link_end = find_within(page, '"', link_start, package_link_max + 1);
        if (link_end == std::string_view::npos) {
            continue;
        }
        const std::string_view link = page.substr(link_start, link_end - link_start);
        // Advancing past the link first means a skipped .rar link is not scanned again.
        at = link_end + 1;
        if (link.ends_with(".rar")) {
            continue;
        }
        // The prefix is sought without bound. When none follows this link, no later link can have
        // one either, so the scan stops.
        const std::size_t title_start = page.find(update_title_prefix, link_end + 1);
        if (title_start == std::string_view::npos) {
            break;
        }
        // A title more than 60 characters past the closing quote is not taken as this link's
        // title. For example, a gap of 72 is skipped.
        if (title_start - (link_end + 1) > title_gap_max) {
            continue;
        }
        const std::size_t title_end = find_within(page, '<', title_start, title_search_max);
        if (title_end == std::string_view::npos) {
            continue;
        }
        entries.push_back(
            {std::string(link), std::string(page.substr(title_start, std::min(title_end - title_start, title_max)))});
        // Resume at the '<' that ended the title.
        at = title_end;
    }
    return entries;
}

std::optional<best_update> best_listing_entry(const std::vector<update_entry>& entries)
{
    return best_entry(entries, 0);
}

std::optional<best_update> best_download_entry(const std::vector<update_entry>& entries)
{
    // Skips four trailing characters, the length of an extension such as ".exe" or ".deb".
    return best_entry(entries, version_chars);
}

std::uint32_t software_version(std::string_view product_title)
{
    // Titles shorter than four characters are passed whole. Unlike version_at, no product prefix
    // is required.
    if (product_title.size() < version_chars) {
        return deccharToint(product_title, version_chars);
    }
    return deccharToint(product_title.substr(product_title.size() - version_chars), version_chars);
}

// The site must come without a trailing slash, since the marker supplies the leading one.
std::string product_listing_address(std::string_view site) { return std::string(site) + std::string(listing_marker); }

std::string product_page_address(std::string_view site, std::string_view link)
{
    return product_listing_address(site) + std::string(link);
}

std::string package_address(std::string_view site, std::string_view link)
{
    return std::string(site) + std::string(package_marker) + std::string(link);
}

}  // namespace vnt
