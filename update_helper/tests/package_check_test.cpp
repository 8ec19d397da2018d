/*
 * Tests package_problem with a key pair made for the test. A correctly signed fake package must
 * pass, and each single change in the cases below must make it fail.
 */
#include "update_helper/package_check.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/tests/database_fixture.h"
#include "update_helper/tests/update_signing.h"

namespace vnt {
namespace {

using testing::fake_deb;
using testing::temp_dir;
using testing::update_signing_key;

struct SignedPackage : ::testing::Test {
    temp_dir dir;
    update_signing_key ours;
    std::filesystem::path key = dir.path() / "key.pem";
    std::filesystem::path package = dir.path() / "VANTO32.deb";
    std::filesystem::path signature = dir.path() / "VANTO32.deb.sig";

    SignedPackage() { ours.write_public_key(key); }
};

TEST_F(SignedPackage, OnlyAGoodSignatureOnADebianPackagePasses)
{
    ours.write_signed(package, fake_deb("contents"));
    EXPECT_EQ(package_problem(package, signature, key), "");

    struct refused {
        const char* what;
        std::function<void()> spoil;
    };
    // The "signature too long" case leaves 65 bytes. The "empty package" case signs zero bytes,
    // which mapped_file reports as unreadable. The "key of another kind" PEM block makes
    // read_public_key return null.
    const refused cases[] = {
        {"changed after signing", [&] { std::ofstream(package, std::ios::app) << "x"; }},
        {"signed by someone else", [&] { update_signing_key().write_signed(package, fake_deb("contents")); }},
        {"signature missing", [&] { std::filesystem::remove(signature); }},
        {"signature too long", [&] { std::ofstream(signature, std::ios::app) << "x"; }},
        {"not a Debian package", [&] { ours.write_signed(package, "MZ an installer of another system"); }},
        {"empty package", [&] { ours.write_signed(package, ""); }},
        {"no public key", [&] { std::filesystem::remove(key); }},
        {"key of another kind",
         [&] { std::ofstream(key) << "-----BEGIN PUBLIC KEY-----\nAAAA\n-----END PUBLIC KEY-----\n"; }},
    };
    // Each case starts from a fresh key file and a freshly signed package, so that exactly one
    // thing is wrong when package_problem runs.
    for (const auto& c : cases) {
        ours.write_public_key(key);
        ours.write_signed(package, fake_deb("contents"));
        c.spoil();
        EXPECT_NE(package_problem(package, signature, key), "") << c.what;
    }
}

}  // namespace
}  // namespace vnt
