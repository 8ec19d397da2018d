/*
 * Tests the update and USB access windows end to end. A loopback_server serves the pages, package
 * and signature. The pkexec from stand_in_pkexec is put first on PATH, scripted_dialogs answers
 * the modal questions, and a temp_dir holds the downloads and the key. The UpdateDialog fixture
 * prepares a newer signed package that the search should accept. Each refusal test changes one
 * response and checks that nothing was installed or kept. The DriverDialog tests drive the
 * install, access and guide buttons by their object names.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>

#include <fstream>
#include <sstream>

#include "core/tests/database_fixture.h"
#include "ui/common/testing/scripted_dialogs.h"
#include "ui/update_dialogs/driver_dialog.h"
#include "ui/update_dialogs/line_list.h"
#include "ui/update_dialogs/tests/loopback_server.h"
#include "ui/update_dialogs/update_dialog.h"
#include "update_helper/tests/stand_in_pkexec.h"
#include "update_helper/tests/update_signing.h"

namespace vnt::ui {
namespace {

namespace fs = std::filesystem;
using testing::canned_response;
using testing::loopback_server;
using testing::scripted_dialogs;
using vnt::testing::fake_deb;
using vnt::testing::temp_dir;
using vnt::testing::update_signing_key;

// The paths the search is expected to request in order: the listing, the product page, the
// package, and its signature at the same path with .sig added.
constexpr char listing_path[] = "/gongsimianmao/";
constexpr char product_path[] = "/gongsimianmao/240.html";
constexpr char package_path[] = "/uploads/allimg/20240101/vnt561_2.40.deb";
constexpr char signature_path[] = "/uploads/allimg/20240101/vnt561_2.40.deb.sig";

// Two entries, 2.31 and 2.40. With our version at 230, the tests expect the search to follow
// 240.html.
const QByteArray listing_page = R"(<li><a href="/gongsimianmao/231.html" title="VANTO32 FLASH V2.31">2.31</a></li>)"
                                R"(<li><a href="/gongsimianmao/240.html" title="VANTO32 FLASH V2.40">2.40</a></li>)";
const QByteArray product_page =
    R"(<p><a href="/uploads/allimg/20240101/vnt561_2.40.deb">VANTO32 FLASH V2.40.deb</a></p>)";

// Pumps events in slices of up to 10 ms for at most 20 s. It returns the final check, so a timeout
// reads as false in ASSERT_TRUE.
bool wait_until(const std::function<bool()>& done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 20000) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return done();
}

// Reads the whole file as bytes. A missing file gives an empty string.
std::string file_text(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The stand-in pkexec, first on PATH where the windows look pkexec up.
class pkexec_on_path : public vnt::testing::stand_in_pkexec {
public:
    // Prepends the folder of program() to PATH, so a lookup of pkexec finds it first. The
    // destructor restores the saved value, and copying is deleted so the restore happens exactly
    // once.
    explicit pkexec_on_path(const fs::path& folder) : stand_in_pkexec(folder), saved_path_(qgetenv("PATH"))
    {
        qputenv("PATH", QByteArray::fromStdString(program().parent_path().string()) + ':' + saved_path_);
    }
    ~pkexec_on_path() { qputenv("PATH", saved_path_); }
    pkexec_on_path(const pkexec_on_path&) = delete;
    pkexec_on_path& operator=(const pkexec_on_path&) = delete;

private:
    QByteArray saved_path_;
};

// A program that only root can change stands in for the installed update
// helper, since only such a file may run as root: it prints its arguments.
const fs::path root_only_helper = fs::canonical("/usr/bin/echo");

struct UpdateDialog : ::testing::Test {
    // Writes the public key of `ours` to `key`, then serves the listing, the product page, and a
    // package of version 2.40 signed by `ours`.
    UpdateDialog()
    {
        ours.write_public_key(key);
        server.responses[listing_path] = {listing_page};
        server.responses[product_path] = {product_page};
        sign_package(fake_deb("version 2.40"), ours);
    }

    // Serves `contents` as the package and signer's signature of it. A key other than `ours` gives
    // a package whose signature does not match.
    void sign_package(const std::string& contents, const update_signing_key& signer)
    {
        server.responses[package_path] = {QByteArray::fromStdString(contents)};
        server.responses[signature_path] = {QByteArray::fromStdString(signer.sign(contents))};
    }

    update_setup setup(std::uint32_t our_version = 230)
    {
        // The 300 ms stall timeout keeps the stall case short, and it reads as 0.3 s in the
        // expected message.
        return {server.site().toStdString(),   downloads, key, root_only_helper, our_version, false,
                std::chrono::milliseconds(300)};
    }

    // Runs one search to its end; the dialog when it stayed open.
    void search(update_dialog& dialog)
    {
        // The window is shown so that the tests can check afterwards whether it stayed visible.
        dialog.show();
        dialog.findChild<QPushButton*>(QStringLiteral("search"))->click();
        ASSERT_TRUE(wait_until([&] { return !dialog.searching(); }));
    }

    temp_dir dir;
    fs::path downloads = dir.path() / "update-download";
    fs::path key = dir.path() / "key.pem";
    fs::path package = downloads / "VANTO32.deb";
    fs::path signature = downloads / "VANTO32.deb.sig";
    update_signing_key ours;
    loopback_server server;
    scripted_dialogs asker;
    // Declared after `dir`, so it is destroyed first: PATH is restored before the temporary folder
    // goes away.
    pkexec_on_path pkexec{dir.path()};
    // Counts the calls of the callback the dialog gets for a completed installation.
    int installed = 0;
};

TEST_F(UpdateDialog, NewerSignedPackageIsHandedToTheInstallerAndTheProgramEnds)
{
    // One scripted Accepted answer for the update question. on_modal records the box's title and
    // each label text for the check below.
    asker.modal_results = {QDialog::Accepted};
    QStringList question;
    asker.on_modal = [&](QDialog& box) {
        question << box.windowTitle();
        for (const auto* line : box.findChildren<QLabel*>())
            question << line->text().trimmed();
    };
    update_dialog dialog(setup(), asker, [this] { ++installed; });
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Updata Check ")) << "as Help opens it";
    search(dialog);

    // The four requests in order show the whole path from the listing to the signature.
    EXPECT_EQ(server.requested, (QStringList{listing_path, product_path, package_path, signature_path}));
    EXPECT_EQ(question, (QStringList{"Updata Check ", "web have new versions ?", "you need updata ?"}))
        << "the two-line box";
    // pkexec is expected to receive the helper, then the downloaded package and signature, as
    // separate arguments.
    EXPECT_EQ(pkexec.calls(),
              (std::vector<std::string>{root_only_helper.string(), package.string(), signature.string()}));
    EXPECT_EQ(file_text(package), fake_deb("version 2.40")) << "the helper is given the file the window checked";
    EXPECT_EQ(installed, 1);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const QStringList lines = dialog.lines().texts();
    // The first five lines: the listing's download result, then each entry's page name and title.
    EXPECT_EQ(lines.mid(0, 5), (QStringList{"download mainPage.html = OK", "231.html", "VANTO32 FLASH V2.31",
                                            "240.html", "VANTO32 FLASH V2.40"}));
    EXPECT_TRUE(lines.contains(QString::fromStdString(package.string() + ' ' + signature.string())))
        << "the helper's output is shown";
    // The two fetched pages are expected to stay in the download folder.
    EXPECT_TRUE(fs::exists(downloads / "mainPage.html"));
    EXPECT_TRUE(fs::exists(downloads / "downloadPage.html"));
}

TEST_F(UpdateDialog, NothingIsInstalledAndNothingUncheckedIsKept)
{
    struct refusal {
        const char* what;
        std::function<void(UpdateDialog&)> arrange;
        QString last_path_asked;
        QString last_line_has;
        std::uint32_t our_version;
    };
    // Each case changes one thing and names the last path it expects to be requested, plus a
    // phrase of the last line. For example, a claimed length of update_package_max_bytes + 1 is
    // expected to end the download at the package with "larger than 256 MiB".
    const refusal cases[] = {
        {"bad signature", [](UpdateDialog& t) { t.sign_package(fake_deb("version 2.40"), update_signing_key()); },
         signature_path, "signature does not match", 230},
        {"missing signature", [](UpdateDialog& t) { t.server.responses.remove(signature_path); }, signature_path,
         "Not Found", 230},
        {"truncated package", [](UpdateDialog& t) { t.server.responses[package_path].claimed_length = 100000; },
         package_path, "Connection closed", 230},
        {"stalled package", [](UpdateDialog& t) { t.server.responses[package_path].stall = true; }, package_path,
         "nothing arrived for 0.3 s", 230},
        {"package over the size limit",
         [](UpdateDialog& t) { t.server.responses[package_path].claimed_length = update_package_max_bytes + 1; },
         package_path, "larger than 256 MiB", 230},
        {"no listing page", [](UpdateDialog& t) { t.server.responses.remove(listing_path); }, listing_path, "Not Found",
         230},
        {"listing page over 1 MiB",
         [](UpdateDialog& t) { t.server.responses[listing_path].body += QByteArray(update_page_max_bytes, ' '); },
         listing_path, "larger than 1 MiB", 230},
        {"redirected to plain http elsewhere",
         [](UpdateDialog& t) { t.server.responses[listing_path].location = "http://maker.example/gongsimianmao/"; },
         listing_path, "redirected to an address that is not https", 230},
        {"no matching entries", [](UpdateDialog& t) { t.server.responses[listing_path] = {"<html>no news</html>"}; },
         listing_path, "download mainPage.html = OK", 230},
        {"only a .rar link",
         [](UpdateDialog& t) {
             t.server.responses[product_path] = {
                 R"(<a href="/uploads/allimg/20240101/vnt561_2.40.rar">VANTO32 FLASH V2.40.rar</a>)"};
         },
         product_path, "download DownloadPage.html = OK", 230},
        {"the same version", [](UpdateDialog&) {}, listing_path, "VANTO32 FLASH V2.40", 240},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UpdateDialog& t = *this;
        // The fixture is shared by all cases, so each case first restores the default responses,
        // the request record and the answer, and then applies its change.
        server.responses[listing_path] = {listing_page};
        server.responses[product_path] = {product_page};
        sign_package(fake_deb("version 2.40"), ours);
        server.requested.clear();
        asker.modal_results = {QDialog::Accepted};
        c.arrange(t);

        // Each case gets a new window with that case's version.
        update_dialog dialog(setup(c.our_version), asker, [this] { ++installed; });
        search(dialog);
        ASSERT_FALSE(server.requested.empty());
        EXPECT_EQ(server.requested.back(), c.last_path_asked);
        EXPECT_TRUE(dialog.lines().texts().back().contains(c.last_line_has))
            << dialog.lines().texts().back().toStdString();
        EXPECT_TRUE(pkexec.calls().empty());
        EXPECT_FALSE(fs::exists(package));
        // Checks that no signature file is kept for the package either.
        EXPECT_FALSE(fs::exists(package.string() + ".sig"));
        EXPECT_EQ(installed, 0);
        EXPECT_TRUE(dialog.isVisible()) << "the window stays open";
        EXPECT_TRUE(dialog.findChild<QPushButton*>(QStringLiteral("search"))->isEnabled());
    }
}

TEST_F(UpdateDialog, AnInstallationThatDidNotHappenSaysWhy)
{
    // A helper file that its group can write. The case below expects the window to refuse it
    // before calling pkexec.
    const fs::path changeable = dir.path() / "vnt561-update-helper";
    std::ofstream(changeable) << "#!/bin/sh\n";
    fs::permissions(changeable, fs::perms::owner_all | fs::perms::group_write);
    // The manual command the window is expected to offer, with each path in single quotes.
    const std::string by_hand = "To install it by hand, run: sudo '" + root_only_helper.string() + "' '" +
                                package.string() + "' '" + signature.string() + "'";
    struct outcome {
        const char* what;
        int pkexec_refusal;
        fs::path helper;
        bool pkexec_called;
        std::vector<std::string> last_lines;
    };
    // Three ways to fail: pkexec exits 126, the helper (/usr/bin/false) exits 1, or the helper
    // file is group-writable and pkexec is never reached.
    const outcome cases[] = {
        {"authorisation dismissed",
         126,
         root_only_helper,
         true,
         {"The package was not installed: administrator authorisation refused or dismissed", by_hand}},
        {"the helper refused the package",
         0,
         fs::canonical("/usr/bin/false"),
         true,
         {"Installing: pkexec " + fs::canonical("/usr/bin/false").string() + ' ' + package.string() + ' ' +
              signature.string(),
          "The package was not installed: ended with exit code 1"}},
        // A build tree's helper, for one: it never runs as root.
        {"a helper others can change",
         0,
         changeable,
         false,
         {"VANTO32 FLASH V2.40.deb",
          "The package was not installed: " + changeable.string() + " can be changed by users other than root"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the pkexec.log left by the previous case.
        fs::remove(dir.path() / "pkexec.log");
        pkexec.refuse_with(c.pkexec_refusal);
        asker.modal_results = {QDialog::Accepted};
        update_setup with_helper = setup();
        with_helper.helper = c.helper;
        update_dialog dialog(with_helper, asker, [this] { ++installed; });
        search(dialog);

        EXPECT_EQ(!pkexec.calls().empty(), c.pkexec_called);
        EXPECT_EQ(installed, 0);
        EXPECT_TRUE(dialog.isVisible());
        const QStringList lines = dialog.lines().texts();
        ASSERT_GE(lines.size(), 2);
        EXPECT_EQ(lines[lines.size() - 2].toStdString(), c.last_lines[0]);
        EXPECT_EQ(lines.back().toStdString(), c.last_lines[1]);
        // After a failed installation, the checked package stays in place for a manual install.
        EXPECT_EQ(file_text(package), fake_deb("version 2.40")) << "the checked package stays";
        EXPECT_TRUE(dialog.findChild<QPushButton*>(QStringLiteral("search"))->isEnabled());
    }
}

TEST_F(UpdateDialog, DecliningTheQuestionDownloadsNothing)
{
    // No answer is scripted here. The test expects one question, and the product page to be the
    // last request, so no package is fetched.
    update_dialog dialog(setup(), asker, [this] { ++installed; });
    search(dialog);
    EXPECT_EQ(server.requested.back(), product_path);
    EXPECT_EQ(asker.modal_titles.size(), 1);
    EXPECT_FALSE(fs::exists(package));
}

TEST_F(UpdateDialog, WithoutAnUsableSiteItSaysSoAndSearchesNothing)
{
    // An empty site, and a plain http address that is not loopback, are each expected to disable
    // Search and show one red line.
    for (const std::string site : {"", "http://maker.example"}) {
        update_setup without = setup();
        without.site = site;
        update_dialog dialog(without, asker, [] {});
        EXPECT_FALSE(dialog.findChild<QPushButton*>(QStringLiteral("search"))->isEnabled()) << site;
        ASSERT_EQ(dialog.lines().count(), 1) << site;
        EXPECT_EQ(dialog.lines().colour(0), log_colour::ng);
    }
    EXPECT_TRUE(server.requested.isEmpty());
}

TEST_F(UpdateDialog, TheManualLinkOpensTheProductListing)
{
    update_dialog dialog(setup(), asker, [] {});
    auto* link = dialog.findChild<QLabel*>(QStringLiteral("manual_link"));
    // linkActivated is emitted directly with "listing", and the test expects exactly the site's
    // listing address to be opened.
    emit link->linkActivated(QStringLiteral("listing"));
    ASSERT_EQ(asker.urls_opened.size(), 1);
    EXPECT_EQ(asker.urls_opened[0], QUrl(server.site() + listing_path));
}

class DriverDialog : public ::testing::Test {
protected:
    // The sys and dev folders are paths inside the empty temporary folder, so the access check
    // finds no programmer.
    driver_setup setup(const fs::path& installer) { return {installer, dir.path() / "sys", dir.path() / "dev", false}; }
    void click(driver_dialog& dialog, const char* button)
    {
        dialog.findChild<QPushButton*>(QString::fromLatin1(button))->click();
    }

    temp_dir dir;
    pkexec_on_path pkexec{dir.path()};
};

TEST_F(DriverDialog, InstallRunsTheInstallerThroughPkexecOnceAndReportsInColour)
{
    // A root-owned program stands in for the installer, since only such a
    // file may run as root: it prints the folder it runs in.
    const fs::path installer = fs::canonical("/usr/bin/pwd");
    struct outcome {
        int refusal;
        log_colour colour;
        const char* line;
    };
    // Exit 0 should give the green success line, and the refusal code 126 the red failure line.
    for (const auto& [refusal, colour, line] : {outcome{0, log_colour::ok, "setup usb driver = Ok!"},
                                                outcome{126, log_colour::ng, "setup usb driver = Fail!"}}) {
        pkexec.refuse_with(refusal);
        driver_dialog dialog(setup(installer));
        click(dialog, "install");
        ASSERT_TRUE(wait_until([&] { return !dialog.installing(); }));
        EXPECT_EQ(pkexec.calls(), (std::vector<std::string>{installer.string()}));
        const QStringList lines = dialog.lines().texts();
        const auto at = lines.indexOf(QString::fromLatin1(line));
        ASSERT_GE(at, 0) << refusal;
        EXPECT_EQ(dialog.lines().colour(static_cast<int>(at)), colour);
        // The output line is expected only when pkexec lets the installer run.
        EXPECT_EQ(lines.contains(QString::fromStdString(fs::canonical(pkexec.home()).string())), refusal == 0)
            << "the installer's output is shown";
    }
}

TEST_F(DriverDialog, AnInstallerOthersCouldChangeIsNotRun)
{
    const fs::path installer = dir.path() / "install-udev-rule";
    std::ofstream(installer) << "#!/bin/sh\n";
    // Group write permission should stop the installer before pkexec is called. Two lines are
    // expected: the failure, then the red reason.
    fs::permissions(installer, fs::perms::owner_all | fs::perms::group_write);
    driver_dialog dialog(setup(installer));
    click(dialog, "install");
    EXPECT_FALSE(dialog.installing());
    EXPECT_TRUE(pkexec.calls().empty());
    ASSERT_EQ(dialog.lines().count(), 2);
    EXPECT_EQ(dialog.lines().texts()[0], QStringLiteral("setup usb driver = Fail!"));
    EXPECT_EQ(dialog.lines().colour(1), log_colour::ng);
}

TEST_F(DriverDialog, BothLanguagesSpeakOfTheUdevRuleAndReportAMissingInstallerInTheirOwnWords)
{
    const fs::path missing = dir.path() / "no-installer";
    struct language_case {
        bool chinese;
        QString fail;
        QString cannot_find;
    };
    // The failure line and the missing-installer prefix are checked in each language, and the
    // missing path follows the prefix.
    for (const auto& c : {language_case{false, "setup usb driver = Fail!", "cannot find "},
                          language_case{true, "安装USB驱动 = 失败", "找不到 "}}) {
        auto chosen = setup(missing);
        chosen.chinese = c.chinese;
        driver_dialog dialog(chosen);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("usbInstall"));
        for (const auto* button : dialog.findChildren<QPushButton*>()) {
            // Each button's accessible name is expected to equal its text, and no text may contain
            // "Win".
            EXPECT_FALSE(button->text().contains(QStringLiteral("Win"))) << button->text().toStdString();
            EXPECT_EQ(button->accessibleName(), button->text());
        }
        EXPECT_TRUE(dialog.findChild<QPushButton*>(QStringLiteral("install"))->text().contains(QStringLiteral("udev")));
        click(dialog, "install");
        EXPECT_EQ(dialog.lines().texts(),
                  (QStringList{c.fail, c.cannot_find + QString::fromStdString(missing.string())}));
    }
    EXPECT_TRUE(pkexec.calls().empty());
}

TEST_F(DriverDialog, AccessCheckAndGuide)
{
    // The installer path is never used. Only the access check and the guide are exercised.
    driver_dialog dialog(setup("/usr/bin/true"));
    click(dialog, "access");
    ASSERT_EQ(dialog.lines().count(), 1);
    EXPECT_EQ(dialog.lines().colour(0), log_colour::ng) << "no programmer plugged in";

    EXPECT_EQ(dialog.picture(), 0);
    auto* picture = dialog.findChild<QLabel*>(QStringLiteral("picture"));
    const QString first = picture->accessibleName();
    // The seventh press wraps from picture 6 back to 0, and the label's accessible name is then
    // back to the first picture's.
    for (int press = 1; press <= 7; ++press) {
        click(dialog, "guide");
        EXPECT_EQ(dialog.picture(), press % 7);
    }
    EXPECT_EQ(picture->accessibleName(), first);
}

}  // namespace
}  // namespace vnt::ui
