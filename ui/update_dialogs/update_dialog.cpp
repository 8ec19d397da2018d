/*
 * Builds the update window and drives an update_search one step at a time. advance() reads the
 * search's current step and either starts one download, whose completion callback feeds the result
 * back to the search and calls advance() again, or handles the step at once and recurses. New
 * lines from the search are copied into the list in order, with problems in their own colour. When
 * the search finishes with a package ready, the package's signature and the helper are checked,
 * and then the helper runs through installer_; success accepts the dialog and calls installed_.
 * search_ exists only after Search is pressed, so advance() and every fetch callback depend on
 * search() having run first.
 */
#include "ui/update_dialogs/update_dialog.h"

#include <QCoreApplication>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/language_switch.h"
#include "app/models/captions.h"
#include "app/models/driver_install.h"
#include "app/settings_file.h"
#include "app/update_package.h"
#include "core/app_dir.h"
#include "ui/common/dialogs.h"
#include "ui/common/qt_text.h"
#include "ui/common/window_services.h"
#include "ui/option_dialogs/message_boxes.h"
#include "ui/update_dialogs/installed_files.h"
#include "ui/update_dialogs/line_list.h"

namespace vnt::ui {
namespace {

namespace fs = std::filesystem;

constexpr bi_text not_downloaded{"Download failed: ", "下载失败："};
constexpr bi_text package_refused{"The package failed its check and was deleted: ", "安装包未通过校验，已删除："};
constexpr bi_text installing{"Installing: ", "正在安装："};
constexpr bi_text install_done{"The new version is installed; the program ends now.", "新版本已安装，程序即将退出。"};
constexpr bi_text install_not_done{"The package was not installed: ", "安装包未安装："};
constexpr bi_text by_hand{"To install it by hand, run: ", "请手动运行以下命令安装："};

// Copies the text in the chosen language into a std::string, so it can be joined with other
// strings by +.
std::string in(const bi_text& text, bool chinese) { return std::string(text.text(chinese)); }

QString file_in(const fs::path& folder, std::string_view name)
{
    return QString::fromStdString((folder / name).string());
}

QString version_text(std::uint32_t version)
{
    // Splits the number into a major part and a two-digit minor part: 312 gives V3.12 and 305
    // gives V3.05, because the minor part is padded with a leading zero.
    return QStringLiteral("V%1.%2").arg(version / 100).arg(version % 100, 2, 10, QLatin1Char('0'));
}

std::string joined(const std::vector<std::string>& arguments)
{
    std::string line;
    for (const auto& argument : arguments) {
        // Separates the arguments with single spaces and puts no space before the first one.
        // Nothing is quoted, and the result is only shown in the list.
        line += (line.empty() ? "" : " ") + argument;
    }
    return line;
}

}  // namespace

update_dialog::update_dialog(update_setup setup, dialogs& asker, std::function<void()> installed, QWidget* parent)
    : QDialog(parent), setup_(std::move(setup)), asker_(asker), installed_(std::move(installed))
{
    // Opened from Help > Updata Check, whose title it takes.
    setWindowTitle(caption("help_title"));
    setAccessibleName(caption("title"));

    // A non-empty problem means the configured site cannot be used. The site is then shown as a
    // dash, Search and the manual link are disabled, and the problem is listed once the list
    // exists at the end of the constructor.
    const std::string site_problem = update_site_problem(setup_.site, setup_.chinese);
    auto* facts = new QFormLayout;
    auto* site = new QLabel(site_problem.empty() ? qs(setup_.site) : QStringLiteral("-"));
    site->setAccessibleName(caption("network"));
    facts->addRow(caption("network"), site);
    auto* version = new QLabel(version_text(setup_.our_version));
    version->setAccessibleName(caption("versions"));
    facts->addRow(caption("versions"), version);

    auto* status = new QLabel(caption("status"));
    status->setStyleSheet(QStringLiteral("color: red;"));
    status->setAccessibleName(caption("status"));

    lines_ = new line_list;
    lines_->setObjectName(QStringLiteral("listBox1"));
    lines_->setAccessibleName(caption("title"));
    lines_->setMinimumSize(520, 220);

    // The href is a fixed placeholder: the handler ignores it and opens the product listing of the
    // configured site through the asker.
    auto* manual = new QLabel(QStringLiteral("<a href=\"listing\">%1</a>").arg(caption("manual_link").toHtmlEscaped()));
    manual->setObjectName(QStringLiteral("manual_link"));
    manual->setAccessibleName(caption("manual_link"));
    manual->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    manual->setEnabled(site_problem.empty());
    connect(manual, &QLabel::linkActivated, this,
            [this] { asker_.open_url(QUrl(qs(product_listing_address(setup_.site)))); });

    search_button_ = new QPushButton(caption("search"));
    search_button_->setObjectName(QStringLiteral("search"));
    search_button_->setAccessibleName(caption("search"));
    search_button_->setEnabled(site_problem.empty());
    search_button_->setDefault(true);
    connect(search_button_, &QPushButton::clicked, this, &update_dialog::search);
    auto* cancel = new QPushButton(caption("cancel"));
    cancel->setObjectName(QStringLiteral("cancel"));
    cancel->setAccessibleName(caption("cancel"));
    connect(cancel, &QPushButton::clicked, this, &update_dialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(search_button_);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(facts);
    layout->addWidget(status);
    layout->addWidget(lines_, 1);
    layout->addWidget(manual);
    layout->addLayout(buttons);
    // Tab order runs Search, Cancel, the list and then the manual link.
    setTabOrder(search_button_, cancel);
    setTabOrder(cancel, lines_);
    setTabOrder(lines_, manual);

    if (!site_problem.empty()) {
        add_problem(qs(site_problem));
    }
}

void update_dialog::reject()
{
    // Cancel, Escape and the window's close button all end up here. While the installer runs they
    // do nothing, so only the installer's callback can end the dialog then.
    if (!installer_.running()) {
        QDialog::reject();
    }
}

QString update_dialog::caption(std::string_view control) const
{
    return qs(caption_of(software_update_captions(), control, setup_.chinese));
}

void update_dialog::search()
{
    std::error_code error;
    // Making the folder first turns a folder that cannot be created into a listed problem before
    // any request is sent. A folder that already exists is not an error.
    fs::create_directories(setup_.download_folder, error);
    if (error) {
        add_problem(qs(in(not_downloaded, setup_.chinese) + setup_.download_folder.string() + ": " + error.message()));
        return;
    }
    search_button_->setEnabled(false);
    searching_ = true;
    // emplace replaces any earlier search, so a second Search starts over. lines_shown_ goes back
    // to zero because the new search's lines are counted from zero.
    search_.emplace(setup_.site, setup_.our_version, setup_.chinese);
    lines_shown_ = 0;
    advance();
}

void update_dialog::advance()
{
    show_search_lines();
    // Each fetch step starts one asynchronous download and returns, and the download's callback
    // calls advance() again. The confirm step answers the search at once and recurses, so the loop
    // only waits on downloads.
    switch (search_->step()) {
    case update_step::fetch_listing: fetch_page(listing_file_name); return;
    case update_step::fetch_product_page: fetch_page(product_page_file_name); return;
    case update_step::confirm: {
        // The question shows the window's title, so its box matches the dialog it comes from.
        msgData_def question = search_->question();
        question.title = windowTitle().toStdString();
        search_->answered(ask_two_line(asker_, this, question, setup_.chinese));
        advance();
        return;
    }
    case update_step::fetch_package:
        fetch_package_file(package_file_name, update_package_max_bytes, &update_search::package_fetched);
        return;
    case update_step::fetch_signature:
        fetch_package_file(signature_file_name, update_signature_max_bytes, &update_search::signature_fetched);
        return;
    case update_step::finished:
        // A finished search with no package ready only gives Search back. One with a package goes
        // on to the checks, which end the search themselves on failure.
        if (search_->package_ready()) {
            check_and_install();
        } else {
            end_search();
        }
        return;
    }
}

void update_dialog::fetch_page(const char* file_name)
{
    const QString file = file_in(setup_.download_folder, file_name);
    // The page goes to a file in the download folder, capped at update_page_max_bytes and given up
    // after the stall timeout. The callback receives an empty problem on success.
    download_.start(QUrl(qs(search_->address())), file, {update_page_max_bytes, setup_.stall_timeout},
                    [this, file](const QString& problem) {
                        std::optional<std::string> page;
                        // page stays empty, and the search gets nullopt, when the download reports
                        // a problem or the file cannot be opened.
                        if (QFile in(file); problem.isEmpty() && in.open(QIODevice::ReadOnly)) {
                            page = in.readAll().toStdString();
                        }
                        search_->page_fetched(page);
                        // The lines the search added for this page are shown before the download's
                        // problem, so the list keeps the order in which things happened.
                        show_search_lines();
                        if (!problem.isEmpty()) {
                            add_problem(problem);
                        }
                        advance();
                    });
}

void update_dialog::fetch_package_file(const char* file_name, qint64 max_bytes, void (update_search::*fetched)(bool))
{
    // The address is read before the download starts and captured by value, so the failure message
    // names the address that was actually fetched.
    const QUrl address(qs(search_->address()));
    download_.start(address, file_in(setup_.download_folder, file_name), {max_bytes, setup_.stall_timeout},
                    [this, address, fetched](const QString& problem) {
                        // On a failure both package files are deleted, so a partial package never
                        // stays beside a signature. Either way the search hears the outcome
                        // through the member passed in, such as package_fetched or
                        // signature_fetched.
                        if (!problem.isEmpty()) {
                            remove_package_files();
                            add_problem(qs(in(not_downloaded, setup_.chinese)) + address.toString() +
                                        QStringLiteral(": ") + problem);
                        }
                        ((*search_).*fetched)(problem.isEmpty());
                        advance();
                    });
}

void update_dialog::remove_package_files()
{
    std::error_code ignored;
    fs::remove(setup_.download_folder / package_file_name, ignored);
    fs::remove(setup_.download_folder / signature_file_name, ignored);
}

void update_dialog::check_and_install()
{
    // An empty result means the package file passed its signature check against the public key.
    // Otherwise both files are deleted and the search ends without installing.
    const std::string problem = package_problem(setup_.download_folder / package_file_name,
                                                setup_.download_folder / signature_file_name, setup_.public_key);
    if (!problem.empty()) {
        remove_package_files();
        add_problem(qs(in(package_refused, setup_.chinese) + problem));
        end_search();
        return;
    }
    // The same rule as for the udev rule installer: a helper others could
    // change, such as one in a build tree, never runs as root.
    const installer_check helper = check_installer(setup_.helper, setup_.chinese);
    if (!helper.problem.empty()) {
        add_problem(qs(in(install_not_done, setup_.chinese) + helper.problem));
        end_search();
        return;
    }
    install(helper.resolved);
}

void update_dialog::install(const fs::path& helper)
{
    const fs::path package = setup_.download_folder / package_file_name;
    const fs::path signature = setup_.download_folder / signature_file_name;
    const auto arguments = update_helper_arguments(helper, package, signature);
    // The list shows the full command line before it runs.
    lines_->add({log_colour::info, in(installing, setup_.chinese) + joined(arguments)});
    // The helper runs from the root folder. The first callback receives each output line, and the
    // second runs once with the outcome.
    installer_.start(
        arguments, QStringLiteral("/"),
        [this](const QString& line) {
            lines_->add({log_colour::info, line.toStdString()});
        },
        [this, helper, package, signature](const privileged_result& result) {
            if (result.outcome == privileged_outcome::succeeded) {
                lines_->add({log_colour::ok, in(install_done, setup_.chinese)});
                // searching_ is cleared before accept closes the dialog, and installed_ runs only
                // after that.
                searching_ = false;
                accept();
                installed_();
                return;
            }
            add_problem(qs(in(install_not_done, setup_.chinese)) + result.reason);
            // The command for installing by hand is offered only when the run was refused or
            // unavailable. Any other failure shows the reason alone.
            if (result.outcome == privileged_outcome::refused || result.outcome == privileged_outcome::unavailable) {
                lines_->add({log_colour::info,
                             in(by_hand, setup_.chinese) + manual_install_command(helper, package, signature)});
            }
            end_search();
        });
}

void update_dialog::show_search_lines()
{
    const auto& shown = search_->lines();
    // lines_shown_ counts the search lines already copied, so each call adds only the new ones and
    // no line appears twice.
    for (; lines_shown_ < shown.size(); ++lines_shown_) {
        lines_->add({log_colour::ok, shown[lines_shown_]});
    }
}

// Problems are listed in the ng colour, apart from the ok lines of the search.
void update_dialog::add_problem(const QString& text) { lines_->add({log_colour::ng, text.toStdString()}); }

void update_dialog::end_search()
{
    searching_ = false;
    search_button_->setEnabled(true);
}

void open_update_dialog(window_services& services, std::function<void()> installed)
{
    std::string error;
    // Without a readable settings file the dialog is never built, and an error box titled with the
    // file's name shows the load error instead.
    const auto settings = load_settings(app_dir() / settings_file_relative, error);
    if (!settings) {
        services.asker.show_message(services.parent, {message_style::error, QStringLiteral("vnt561.conf"), qs(error)});
        return;
    }
    update_setup setup;
    setup.site = settings->get(setting::update_site);
    setup.download_folder = settings->folder(setting::download_folder, app_dir());
    setup.public_key = installed_data_file(update_key_relative);
    setup.helper = installed_private_program(update_helper_name);
    // The version number is derived from the product name and version strings joined together.
    setup.our_version = software_version(std::string(product_name) + std::string(product_version));
    setup.chinese = dialog_captions_chinese(app::message_language());
    update_dialog dialog(std::move(setup), services.asker, std::move(installed), services.parent);
    // The dialog is a local object, so it exists only while run_modal runs.
    services.asker.run_modal(dialog);
}

}  // namespace vnt::ui
