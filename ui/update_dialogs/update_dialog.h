// The software update window (`updata`): searches the maker's site for a
// newer version of this program, downloads its Debian package with the
// package's signature, and hands a package that passes its checks to our
// update helper, run as root through pkexec, which checks its own copy again
// and installs only that. A successful installation ends the program.
#pragma once

#include <QDialog>
#include <QNetworkAccessManager>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "app/models/update_search.h"
#include "ui/update_dialogs/limited_download.h"
#include "ui/update_dialogs/privileged_process.h"
#include "update_helper/package_check.h"

class QPushButton;

namespace vnt::ui {

class dialogs;
class line_list;
struct window_services;

inline constexpr qint64 update_page_max_bytes = 1 << 20;
inline constexpr auto update_package_max_bytes = static_cast<qint64>(package_max_bytes);
inline constexpr qint64 update_signature_max_bytes = 1024;

struct update_setup {
    std::string site;  // the maker's site, without a trailing slash
    std::filesystem::path download_folder;
    std::filesystem::path public_key;
    // Run as root only when it and every folder above it can be changed by
    // root alone.
    std::filesystem::path helper;
    std::uint32_t our_version = 0;
    bool chinese = false;
    std::chrono::milliseconds stall_timeout{30000};
};

class update_dialog final : public QDialog {
    Q_OBJECT

public:
    // `installed` runs after the installer reported success.
    update_dialog(update_setup setup, dialogs& asker, std::function<void()> installed, QWidget* parent = nullptr);

    const line_list& lines() const { return *lines_; }
    // From Search until the search, or the installation it led to, has ended.
    bool searching() const { return searching_; }

    // Closing is refused while the installer runs: it must not stop halfway.
    void reject() override;

private:
    void search();
    void advance();
    void fetch_page(const char* file_name);
    // The package or its signature; on a failure whatever of both arrived is deleted.
    void fetch_package_file(const char* file_name, qint64 max_bytes, void (update_search::*fetched)(bool));
    void remove_package_files();
    void check_and_install();
    void install(const std::filesystem::path& helper);
    void show_search_lines();
    void add_problem(const QString& text);
    void end_search();
    QString caption(std::string_view control) const;

    update_setup setup_;
    dialogs& asker_;
    std::function<void()> installed_;
    QNetworkAccessManager network_;
    limited_download download_{network_};
    privileged_process installer_;
    std::optional<update_search> search_;
    std::size_t lines_shown_ = 0;
    bool searching_ = false;
    line_list* lines_;
    QPushButton* search_button_;
};

// Opens the window with the site and the download folder of the settings
// file; `installed` closes the main window.
void open_update_dialog(window_services& services, std::function<void()> installed);

}  // namespace vnt::ui
