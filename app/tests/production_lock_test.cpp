/*
 * Tests the salted password hashes and the production lock that keeps one in the settings file.
 * hash_password returns text that starts with the scheme and iteration count, followed by the salt
 * and the hash, and password_matches must refuse any text that does not parse that way. Each new
 * production_lock reads its state from the settings file, so a second object stands for a restart.
 * A failed lock leaves the window unlocked, and after a successful unlock a new object also reads
 * as unlocked.
 */
#include "app/production_lock.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "app/app_settings.h"
#include "app/password_hash.h"
#include "app/tests/app_fixture.h"

namespace vnt::app {
namespace {

// A low count keeps these cases fast; the lock itself uses pbkdf2_iterations.
constexpr unsigned quick = 1000;

TEST(PasswordHash, MatchesOnlyItsPasswordAndNeverHoldsIt)
{
    // Two hashes of the same password differ because each has its own salt, yet both match it.
    const auto first = hash_password("line 3 engineer", quick);
    const auto second = hash_password("line 3 engineer", quick);
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second) << "each hash has a salt of its own";
    EXPECT_EQ(first->find("engineer"), std::string::npos);
    // The text starts with the scheme and the iteration count, each followed by '$'.
    EXPECT_EQ(first->rfind("pbkdf2-sha256$1000$", 0), 0u) << *first;
    EXPECT_TRUE(password_matches(*first, "line 3 engineer"));
    EXPECT_TRUE(password_matches(*second, "line 3 engineer"));
    // Only the exact password matches: a case change, a trailing space, a dropped letter or an
    // empty text is refused.
    for (const char* other : {"", "line 3 Engineer", "line 3 engineer ", "line 3 enginee"})
        EXPECT_FALSE(password_matches(*first, other)) << other;
}

TEST(PasswordHash, ATextThatIsNoSuchHashMatchesNothing)
{
    const std::string good = *hash_password("pw", quick);
    // The index just past the second '$' is where the salt starts. With "pbkdf2-sha256$1000$…" the
    // dollar signs sit at 13 and 18, so salt_at is 19.
    const auto salt_at = good.find('$', good.find('$') + 1) + 1;
    // The damaged texts are: a wrong scheme, iteration counts of zero, negative or too large, a
    // shortened or lengthened hash, an extra field, and two salt characters replaced.
    const std::string damaged[] = {
        "",
        "pw",
        "pbkdf2-sha1" + good.substr(good.find('$')),
        "pbkdf2-sha256$0" + good.substr(salt_at - 1),
        "pbkdf2-sha256$-5" + good.substr(salt_at - 1),
        "pbkdf2-sha256$99999999999" + good.substr(salt_at - 1),
        good.substr(0, good.size() - 2),
        good + "00",
        good + "$",
        good.substr(0, salt_at) + "zz" + good.substr(salt_at + 2),
    };
    ASSERT_TRUE(password_matches(good, "pw"));
    for (const auto& text : damaged)
        EXPECT_FALSE(password_matches(text, "pw")) << text;
}

class ProductionLock : public test::data_tree_test {
protected:
    std::string settings_text() const
    {
        // Reads the whole settings file, so the test can look for the stored line and check that
        // other lines stay.
        std::ifstream in(settings_path());
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

TEST_F(ProductionLock, RefusesAnEmptyPasswordOrTwoThatDiffer)
{
    production_lock lock;
    ASSERT_FALSE(lock.locked());
    const struct {
        const char* password;
        const char* again;
        const char* said;
    } cases[] = {
        {"", "", "Enter a password: the window is not locked."},
        {"secret", "secret ", "The two passwords differ: the window is not locked."},
    };
    for (const auto& c : cases) {
        const lock_outcome outcome = lock.lock(c.password, c.again);
        EXPECT_FALSE(outcome.done);
        EXPECT_EQ(outcome.said, (log_line{log_colour::ng, c.said}));
        EXPECT_FALSE(lock.locked());
        // A fresh object also reads as unlocked, so a refused lock wrote nothing to the file.
        EXPECT_FALSE(production_lock().locked()) << "nothing kept";
    }
}

TEST_F(ProductionLock, KeepsASaltedHashAcrossRestartsUntilTheRightPasswordUnlocks)
{
    {
        // The inner block closes the stream, so the file is complete before the lock reads it.
        std::ofstream(settings_path()) << "# ours\nmaker_name = ACME\n";
    }
    production_lock lock;
    EXPECT_TRUE(lock.lock("Line-3 only!", "Line-3 only!").done);
    EXPECT_TRUE(lock.locked());
    const std::string kept = settings_text();
    EXPECT_EQ(kept.find("Line-3"), std::string::npos) << kept;
    // The stored line holds the key and a hash made with the full pbkdf2_iterations count, never
    // the password itself.
    EXPECT_NE(kept.find("production_lock = pbkdf2-sha256$" + std::to_string(pbkdf2_iterations) + "$"),
              std::string::npos)
        << kept;
    EXPECT_NE(kept.find("maker_name = ACME"), std::string::npos) << "the other settings stay";

    production_lock restarted;
    EXPECT_TRUE(restarted.locked());
    // A wrong password, here differing only in case, leaves the lock on and the settings file
    // unchanged.
    const lock_outcome wrong = restarted.unlock("line-3 only!");
    EXPECT_FALSE(wrong.done);
    EXPECT_EQ(wrong.said.text, "Wrong password: the window stays locked.");
    EXPECT_TRUE(restarted.locked());
    EXPECT_EQ(settings_text(), kept);

    EXPECT_TRUE(restarted.unlock("Line-3 only!").done);
    EXPECT_FALSE(restarted.locked());
    EXPECT_FALSE(production_lock().locked());
}

TEST_F(ProductionLock, StaysUnlockedWhenTheSettingsFileCannotBeWritten)
{
    // A folder at the settings path means the file cannot be read, so the lock refuses, gives its
    // reason and stays unlocked.
    std::filesystem::create_directory(settings_path());  // a folder where the file should be
    production_lock lock;
    const lock_outcome outcome = lock.lock("pw", "pw");
    EXPECT_FALSE(outcome.done);
    EXPECT_NE(outcome.said.text.find("cannot read"), std::string::npos) << outcome.said.text;
    EXPECT_FALSE(lock.locked());
}

}  // namespace
}  // namespace vnt::app
