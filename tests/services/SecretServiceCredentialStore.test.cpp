/*
 * Checks a password store against a real keyring daemon by running the test binary again inside a
 * private D-Bus session with a temporary home. The outer run starts that session and filters it to
 * the same test; a marker in the environment tells the inner run to do the store and lookup
 * checks, and its exit code carries the verdict back. A second test points the session bus at a
 * socket nobody created and expects no store at all.
 */
#include "TemporaryFolder.h"
#include "services/SecretServiceCredentialStore.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
// Set in the child that runs inside its own D-Bus session with an unlocked throw-away keyring.
constexpr const char* sessionMarker = "MELODRIFT_TEST_KEYRING_SESSION";
// Exit code the shell script keeps for a daemon that fails to start. The outer run turns it into a
// skip; 0 passes and other codes fail.
constexpr int daemonDidNotStart = 77;

void checkTheStoreInsideTheSession()
{
    // A null store ends the checks here, since the steps below dereference it.
    auto store = SecretServiceCredentialStore::connect();
    ASSERT_NE (store, nullptr) << "the session's Secret Service must answer";

    const auto unicodePassword = juce::String::fromUTF8 ("p\xc3\xa4ss w\xc3\xb6rd & \"quotes\"");
    struct Step
    {
        const char* store;
        juce::String password;
        const char* lookUp;
        juce::String expected;
    };
    // The order matters, as the steps share one keyring: "second" replaces "first" for ada,
    // storing bob leaves ada at "second", and carol, never stored, yields an empty string. A null
    // store means lookup alone.
    const Step steps[] = {
        { nullptr, {}, "ada@example.com", {} },
        { "ada@example.com", "first", "ada@example.com", "first" },
        { "ada@example.com", "second", "ada@example.com", "second" },
        { "bob@example.com", unicodePassword, "bob@example.com", unicodePassword },
        { nullptr, {}, "ada@example.com", "second" },
        { nullptr, {}, "carol@example.com", {} },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (juce::String (step.store != nullptr ? step.store : "-") + " / " + step.lookUp);
        if (step.store != nullptr)
        {
            EXPECT_TRUE (store->store (step.store, step.password));
        }
        EXPECT_EQ (store->lookup (step.lookUp), step.expected);
    }
}

// Needs a running test, because current_test_info() is null outside one.
juce::String currentTestFilter()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return juce::String ("--gtest_filter=") + info->test_suite_name() + "." + info->name();
}
} // namespace

TEST (SecretServiceCredentialStore, keepsOnePasswordPerAccountInTheSessionKeyring)
{
    // Has to come first, or the child would start a session of its own, and so on without end.
    if (std::getenv (sessionMarker) != nullptr)
    {
        checkTheStoreInsideTheSession();
        return;
    }

    for (const auto* tool : { "/usr/bin/dbus-run-session", "/usr/bin/gnome-keyring-daemon" })
        if (! juce::File (tool).existsAsFile())
            GTEST_SKIP() << tool << " is not installed: the keyring daemon cannot start";

    TemporaryFolder home;
    const auto runtime = home.getChildFile ("run");
    ASSERT_TRUE (runtime.createDirectory().wasOk() && runtime.setExecutePermission (true));
    ::chmod (runtime.getFullPathName().toRawUTF8(), 0700);

    const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName();
    // A failed unlock ends the script with 77. Otherwise eval takes in the variables the daemon
    // printed, and exec replaces the shell with the test binary ($0) and its filter ($1), so the
    // binary's exit code is what the session returns.
    const auto script = juce::String ("out=$(printf %s throw-away | gnome-keyring-daemon --unlock --components=secrets) || exit ")
                      + juce::String (daemonDidNotStart) + "; eval \"$out\"; exec \"$0\" \"$1\"";

    juce::ChildProcess child;
    ASSERT_TRUE (child.start (juce::StringArray { "/usr/bin/env",
        "HOME=" + home.getFolder().getFullPathName(),
        "XDG_RUNTIME_DIR=" + runtime.getFullPathName(),
        "XDG_DATA_HOME=" + home.getChildFile ("data").getFullPathName(),
        juce::String (sessionMarker) + "=1",
        "dbus-run-session", "--", "sh", "-c", script, self, currentTestFilter() }));

    // Reading comes before waiting: a child blocked on a full output pipe would never finish.
    const auto output = child.readAllProcessOutput();
    child.waitForProcessToFinish (-1);
    const auto exitCode = child.getExitCode();

    if (exitCode == daemonDidNotStart)
        GTEST_SKIP() << "the keyring daemon could not start:\n" << output;
    EXPECT_EQ (exitCode, 0u) << output;
}

TEST (SecretServiceCredentialStore, isAbsentWhenNoSecretServiceAnswers)
{
    TemporaryFolder temp;
    ::setenv ("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + temp.getChildFile ("no-bus").getFullPathName()).toRawUTF8(), 1);
    ::unsetenv ("DISPLAY");

    EXPECT_EQ (SecretServiceCredentialStore::connect(), nullptr);
}
