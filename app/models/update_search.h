// The Search of the software-update window as a sequence of steps: the
// window fetches what step() asks for, hands the result back, asks the
// question when the step is `confirm`, and shows lines() in its list. The
// sequence ends at `finished`; package_ready() then says that the newer
// package and its signature were downloaded, which the window verifies
// before anything runs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/models/update_pages.h"
#include "engine/operator_desk.h"

namespace vnt {

inline constexpr char listing_file_name[] = "mainPage.html";
inline constexpr char product_page_file_name[] = "downloadPage.html";
// The package is a Debian package; other files on the download page are not
// for this system.
inline constexpr std::string_view package_suffix = ".deb";
inline constexpr char package_file_name[] = "VANTO32.deb";
// A package's detached signature lies beside it on the site, at the
// package's address with this appended, and is saved beside it.
inline constexpr char signature_suffix[] = ".sig";
inline constexpr char signature_file_name[] = "VANTO32.deb.sig";

// Why the update site cannot be searched: none is set, or it is not an https
// address (plain http only on this machine's loopback), or it names a user.
// Empty when it can.
std::string update_site_problem(std::string_view site, bool chinese);

enum class update_step : std::uint8_t {
    fetch_listing,
    fetch_product_page,
    confirm,
    fetch_package,
    fetch_signature,
    finished
};

class update_search {
public:
    update_search(std::string site, std::uint32_t our_version, bool chinese);

    update_step step() const { return step_; }
    // The address to fetch in the fetch steps.
    const std::string& address() const { return address_; }
    // The question of the confirm step.
    msgData_def question() const;
    // The list's lines: progress, and every link and title found.
    const std::vector<std::string>& lines() const { return lines_; }
    // The package's link below the site, once chosen.
    const std::string& package_link() const { return package_link_; }
    bool package_ready() const { return package_ready_; }

    // A page arrived (nothing: the download failed).
    void page_fetched(std::optional<std::string_view> page);
    void answered(bool ok);
    void package_fetched(bool ok);
    void signature_fetched(bool ok);

private:
    void list(const std::vector<update_entry>& entries);
    // The best entry when it is newer than this program, else nothing and
    // the search ends.
    std::optional<update_entry> newer_entry(const std::vector<update_entry>& entries,
                                            const std::optional<best_update>& best);
    void finish() { step_ = update_step::finished; }

    std::string site_;
    std::uint32_t our_version_;
    bool chinese_;
    update_step step_ = update_step::fetch_listing;
    std::string address_;
    std::vector<std::string> lines_;
    std::string package_link_;
    bool package_ready_ = false;
};

}  // namespace vnt
