/*
 * Runs the software-update check as a state machine that the caller drives. The constructor checks
 * the site and sets the listing address. page_fetched, answered, package_fetched and
 * signature_fetched each act only in their own step and advance step_ and address_. Each stage
 * appends log lines to lines_. A missing page, no newer version, a refusal or a failed download
 * ends the search. package_ready_ is set only by a successful signature fetch.
 */
#include "app/models/update_search.h"

#include <algorithm>
#include <iterator>

#include "engine/texts.h"

namespace vnt {
namespace {

constexpr std::string_view fetch_failed = "download = Fail or no net.";
constexpr std::string_view listing_ok = "download mainPage.html = OK";
constexpr std::string_view product_page_ok = "download DownloadPage.html = OK";
constexpr bi_text no_site{"No update site is set (update_site in vnt561.conf).",
                          "未设置更新网站（vnt561.conf 中的 update_site）。"};
constexpr bi_text not_https{"The update site must be an https address: ", "更新网站必须是 https 地址："};

bool starts_with_host(std::string_view site, std::string_view scheme_and_host)
{
    if (!site.starts_with(scheme_and_host)) {
        return false;
    }
    const std::string_view rest = site.substr(scheme_and_host.size());
    return rest.empty() || rest.front() == '/' || rest.front() == ':';
}

// "https://a@b" reaches b, whatever a looks like.
bool names_a_user(std::string_view address)
{
    const std::size_t scheme_end = address.find("://");
    const std::size_t host_start = scheme_end == std::string_view::npos ? 0 : scheme_end + 3;
    // The authority runs from after "://" (or from the start, if there is none) to the first '/',
    // '?' or '#'. With none of those, npos makes substr take the rest.
    const std::string_view authority =
        address.substr(host_start, address.find_first_of("/?#", host_start) - host_start);
    return authority.find('@') != std::string_view::npos;
}

bool is_package(const update_entry& entry) { return entry.link.ends_with(package_suffix); }

}  // namespace

std::string update_site_problem(std::string_view site, bool chinese)
{
    if (site.empty()) {
        return std::string(chinese ? no_site.zh : no_site.en);
    }
    const bool https = site.starts_with("https://") && site.size() > 8;
    const bool loopback = starts_with_host(site, "http://127.0.0.1") || starts_with_host(site, "http://localhost") ||
                          starts_with_host(site, "http://[::1]");
    // The user check applies to https and loopback alike, so placing a loopback prefix before an
    // '@' does not pass.
    if ((!https && !loopback) || names_a_user(site)) {
        return std::string(chinese ? not_https.zh : not_https.en) + std::string(site);
    }
    return {};
}

update_search::update_search(std::string site, std::uint32_t our_version, bool chinese)
    : site_(std::move(site)), our_version_(our_version), chinese_(chinese), address_(product_listing_address(site_))
{
    // A bad site logs its one problem line and ends the search before any address is fetched.
    if (const auto problem = update_site_problem(site_, chinese_); !problem.empty()) {
        lines_.push_back(problem);
        finish();
    }
}

msgData_def update_search::question() const { return {"", "web have new versions ?", "you need updata ?"}; }

void update_search::page_fetched(std::optional<std::string_view> page)
{
    // Pages arriving in any other step are ignored, so late or repeated calls change nothing.
    if (step_ != update_step::fetch_listing && step_ != update_step::fetch_product_page) {
        return;
    }
    // A nullopt page means the fetch failed.
    if (!page) {
        lines_.emplace_back(fetch_failed);
        finish();
        return;
    }
    if (step_ == update_step::fetch_listing) {
        lines_.emplace_back(listing_ok);
        const auto entries = scan_product_listing(*page);
        // Every entry is logged, newer or not, before versions are compared.
        list(entries);
        // newer_entry ends the search itself when nothing is newer, so only success changes the
        // step here.
        if (const auto product = newer_entry(entries, best_listing_entry(entries))) {
            address_ = product_page_address(site_, product->link);
            step_ = update_step::fetch_product_page;
        }
        return;
    }
    lines_.emplace_back(product_page_ok);
    const auto entries = scan_download_page(*page);
    list(entries);
    std::vector<update_entry> packages;
    // Only links ending in package_suffix are compared, so a newer non-package file alone ends the
    // search. The index from best_download_entry then refers to packages, not entries.
    std::ranges::copy_if(entries, std::back_inserter(packages), is_package);
    if (const auto package = newer_entry(packages, best_download_entry(packages))) {
        package_link_ = package->link;
        address_ = package_address(site_, package_link_);
        step_ = update_step::confirm;
    }
}

void update_search::answered(bool ok)
{
    if (step_ == update_step::confirm) {
        // A refusal sets finished directly.
        step_ = ok ? update_step::fetch_package : update_step::finished;
    }
}

void update_search::package_fetched(bool ok)
{
    if (step_ != update_step::fetch_package) {
        return;
    }
    if (!ok) {
        finish();
        return;
    }
    // The signature is fetched from the package address with signature_suffix appended.
    address_ += signature_suffix;
    step_ = update_step::fetch_signature;
}

void update_search::signature_fetched(bool ok)
{
    if (step_ == update_step::fetch_signature) {
        // Readiness depends only on the signature result, since a failed package already ended the
        // search in package_fetched.
        package_ready_ = ok;
        finish();
    }
}

void update_search::list(const std::vector<update_entry>& entries)
{
    for (const auto& entry : entries) {
        lines_.push_back(entry.link);
        lines_.push_back(entry.title);
    }
}

std::optional<update_entry> update_search::newer_entry(const std::vector<update_entry>& entries,
                                                       const std::optional<best_update>& best)
{
    // Equal versions do not count as newer, so a site offering our own version ends the search.
    // best always indexes the same entries it was computed from.
    if (!best || our_version_ >= best->version) {
        finish();
        return std::nullopt;
    }
    return entries[best->index];
}

}  // namespace vnt
