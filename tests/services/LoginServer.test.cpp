#include "services/LoginServer.h"
#include "CrashReportHelper.h"
#include "InMemoryCredentialStore.h"
#include "LogFixtures.h"
#include "StandInServer.h"
#include "TemporaryFolder.h"
#include "services/AppProperties.h"
#include "services/DeploymentSettings.h"
#include "services/DirManager.h"
#include "services/UserData.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <optional>

using namespace LogFixtures;

namespace
{
const StandInServer::Account ada{ "ada@example.com", "correct horse", "Ada", "Lovelace", true };

/** Runs the message loop of this (the message) thread until `done` holds; false if it never does. */
bool pumpUntil (const std::function<bool()>& done)
{
    // A guard against a hang, not a measure of speed.
    for (int i = 0; i < 6000 && ! done(); ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    // The loop gives up after 6000 rounds of 5 ms, about 30 seconds. Asking once more tells
    // success from giving up, so `done` must bear being called again after it has held.
    return done();
}

/** Handles every message posted so far. */
void drainMessages()
{
    // Messages run in the order they were posted, so once this marker has run, the earlier ones
    // have too. The flag is shared because the marker could still run after this function has
    // given up and returned.
    auto reached = std::make_shared<bool> (false);
    juce::MessageManager::callAsync ([reached] { *reached = true; });
    EXPECT_TRUE (pumpUntil ([reached] { return *reached; }));
}

/** Everything a login touches, on a fresh data folder and a fresh stand-in server. */
struct LoginWorld
{
    explicit LoginWorld (StandInServer::Options standInOptions = withAccounts ({ ada }))
        : standIn (std::move (standInOptions))
    {
        // The folder and the address are put in force before the properties and the client are
        // made, which is why those two are pointers filled in here and not plain members.
        DirManager::getInstance().setAppDataRoot (root.getFolder());

        DeploymentSettings deployment;
        deployment.apiBaseUrl = standIn.getBaseUrl();
        DeploymentSettings::setCurrent (deployment);

        appProperties = std::make_unique<AppProperties>();
        server = std::make_unique<Server>();
    }

    ~LoginWorld()
    {
        standIn.stop();
        server.reset();
    }

    static StandInServer::Options withAccounts (std::vector<StandInServer::Account> accounts)
    {
        StandInServer::Options options;
        options.accounts = std::move (accounts);
        return options;
    }

    /** Logs in and checks the callback ran exactly once before checkLogin returned. */
    Server::LoginState logIn (LoginServer& login, const juce::String& mail, const juce::String& password)
    {
        // No message loop runs between the call and the check, so a callback that was merely
        // posted would be missing from this list. Collecting the states also shows a second call,
        // which a single variable would hide.
        std::vector<Server::LoginState> reported;
        login.checkLogin (mail, password, &userData, [&] (Server::LoginState state) { reported.push_back (state); });
        EXPECT_EQ (reported.size(), 1u);
        // EXPECT_EQ does not end the test, so an empty list must not be read; the zero state only
        // lets the test go on to its other checks.
        return reported.empty() ? Server::LoginState (0) : reported.front();
    }

    /** Waits for every request the client started and for every result it posted. */
    void finishRequests()
    {
        // Destroying the client waits for its requests, so their results are already posted when
        // the messages are drained. The client is gone afterwards, and a LoginServer made with it
        // must not log in again.
        server.reset();
        drainMessages();
    }

    // The fallback text keeps a value that was not set apart from one that was set to nothing.
    juce::String settingsValue (const juce::String& key) { return appProperties->properties->getValue (key, "<missing>"); }
    juce::File logFile() const { return root.getChildFile ("Logs").getChildFile ("Log.txt"); }
    juce::File keptCopy() const { return root.getChildFile ("Logs").getChildFile ("Log.lastCrash.txt"); }

    bool settingsHoldText (const juce::String& text)
    {
        const auto& values = appProperties->properties->getAllProperties();
        // Looks inside each value under whatever key it is stored, so a password that is part of a
        // longer text is found too.
        for (const auto& key : values.getAllKeys())
            if (values[key].contains (text))
                return true;
        return false;
    }

    // First in, last out: this thread is the message thread, and JUCE's timer thread is stopped
    // before the process's statics go.
    juce::ScopedJuceInitialiser_GUI juce;
    TemporaryFolder root;
    StandInServer standIn;
    std::unique_ptr<AppProperties> appProperties;
    std::unique_ptr<Server> server;
    InMemoryCredentialStore credentials;
    // Filled by results that arrive after checkLogin() has returned, so it has to outlive the
    // client's requests; the destructor ends those before the members go.
    UserData userData;
};

} // namespace

TEST (LoginServer, anAcceptedLoginRemembersPostsOpensTheLogAndFetchesTheProfile)
{
    LoginWorld world;
    // An older address shows that the login replaces the remembered one and does not only fill a
    // gap.
    world.appProperties->properties->setValue ("mail", "old@example.com");
    ASSERT_TRUE (world.logFile().create().wasOk() && world.logFile().replaceWithText (headerLine));

    LoginServer login (world.appProperties.get(), world.server.get(), &world.credentials);
    EXPECT_EQ (world.logIn (login, "ada@example.com", "correct horse"), Server::LoginState::LoggedIn);

    EXPECT_EQ (world.settingsValue ("mail"), "ada@example.com");
    EXPECT_EQ (world.credentials.lookup ("ada@example.com"), "correct horse");
    EXPECT_FALSE (world.settingsHoldText ("correct horse")) << "the password never goes into the settings";
    EXPECT_EQ (contentOf (world.logFile()), std::optional<juce::String> (headerLine));

    world.finishRequests();
    const auto loginLogs = world.standIn.getRequests ("api/private/log");
    // Ends the test when there is no request, as the lines below read the first one.
    ASSERT_EQ (loginLogs.size(), 1u);
    EXPECT_EQ (loginLogs[0].fields.at ("user"), "ada@example.com");
    EXPECT_EQ (loginLogs[0].fields.at ("version"), "1.4");
    EXPECT_EQ (world.standIn.countRequests ("api/private/user_info"), 1);
    EXPECT_EQ (world.standIn.countRequests ("api/private/push_crashlog"), 0) << "a clean previous log is not sent";
    EXPECT_FALSE (world.logFile().loadFileAsString().contains ("correct horse"));

    EXPECT_EQ (world.userData.email, "ada@example.com");
    EXPECT_EQ (world.userData.firstName, "Ada");
    EXPECT_TRUE (world.userData.isSuperUser);
}

TEST (LoginServer, theLoginIsReportedBeforeTheProfileArrives)
{
    LoginWorld world;
    StandInServer::PathFault held;
    held.delay = std::chrono::hours (1); // released only when the stand-in stops
    world.standIn.setPathFault ("api/private/user_info", held);

    LoginServer login (world.appProperties.get(), world.server.get(), &world.credentials);
    EXPECT_EQ (world.logIn (login, "ada@example.com", "correct horse"), Server::LoginState::LoggedIn);
    // finishRequests() would wait for the held profile request, so only the messages posted so far
    // are run.
    drainMessages();

    // The address is known from the login itself; the name and the super user flag come with the
    // profile and still have their defaults.
    EXPECT_EQ (world.userData.email, "ada@example.com");
    EXPECT_EQ (world.userData.firstName, "");
    EXPECT_FALSE (world.userData.isSuperUser);
}

TEST (LoginServer, aFailingProfileRequestKeepsTheEarlierProfile)
{
    LoginWorld world;
    LoginServer login (world.appProperties.get(), world.server.get(), &world.credentials);
    ASSERT_EQ (world.logIn (login, "ada@example.com", "correct horse"), Server::LoginState::LoggedIn);
    // Waits for the first profile to arrive, so that the fault set below can hit only the second
    // request. The client is needed again, which rules out finishRequests().
    ASSERT_TRUE (pumpUntil ([&] { return world.userData.firstName == "Ada"; }));

    StandInServer::PathFault broken;
    broken.status = 500;
    world.standIn.setPathFault ("api/private/user_info", broken);
    EXPECT_EQ (world.logIn (login, "ada@example.com", "correct horse"), Server::LoginState::LoggedIn);
    world.finishRequests();

    // Without this count, an unchanged name could also mean that the profile was not asked for a
    // second time.
    EXPECT_EQ (world.standIn.countRequests ("api/private/user_info"), 2);
    EXPECT_EQ (world.userData.firstName, "Ada");
    EXPECT_TRUE (world.userData.isSuperUser);
}

TEST (LoginServer, refusedAndFailedLoginsChangeNothing)
{
    struct Case
    {
        const char* name;
        juce::String mail;
        juce::String password;
        std::optional<StandInServer::PathFault> loginAnswer;
        bool serverDown;
        Server::LoginState expected;
    };

    auto answer = [] (int status, std::string body)
    {
        StandInServer::PathFault fault;
        fault.status = status;
        fault.body = std::move (body);
        return std::optional<StandInServer::PathFault> (fault);
    };

    // A token of the wrong type counts as wrong credentials, whereas an answer with no token at
    // all counts as a failed login, even with status 200.
    const Case cases[] = {
        { "wrong password", "ada@example.com", "wrong", std::nullopt, false, Server::LoginState::WrongCredentials },
        { "unknown user", "eve@example.com", "correct horse", std::nullopt, false, Server::LoginState::WrongCredentials },
        { "token not a text", "ada@example.com", "correct horse", answer (200, R"({"token": 5})"), false, Server::LoginState::WrongCredentials },
        { "answer without token", "ada@example.com", "correct horse", answer (200, R"({"status": "ok"})"), false, Server::LoginState::LoginFailed },
        { "server error", "ada@example.com", "correct horse", answer (500, R"({"message": "down"})"), false, Server::LoginState::LoginFailed },
        { "server down", "ada@example.com", "correct horse", std::nullopt, true, Server::LoginState::LoginFailed },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        LoginWorld world;
        world.appProperties->properties->setValue ("mail", "old@example.com");
        // Values other than the defaults, so that a profile that was cleared would be noticed as
        // well as one that was overwritten.
        world.userData = { "before@example.com", "Before", true };
        if (c.loginAnswer)
            world.standIn.setPathFault ("api/login_check", *c.loginAnswer);
        if (c.serverDown)
            world.standIn.stop();

        LoginServer login (world.appProperties.get(), world.server.get(), &world.credentials);
        EXPECT_EQ (world.logIn (login, c.mail, c.password), c.expected);
        // A request sent by mistake would have arrived by the end of this, so the zero counts
        // below mean something.
        world.finishRequests();

        EXPECT_EQ (world.settingsValue ("mail"), "old@example.com");
        EXPECT_TRUE (world.credentials.getEntries().empty());
        EXPECT_FALSE (world.logFile().exists()) << "the log is opened by accepted logins only";
        EXPECT_EQ (world.standIn.countRequests ("api/private/log"), 0);
        EXPECT_EQ (world.standIn.countRequests ("api/private/user_info"), 0);
        EXPECT_EQ (world.userData.email, "before@example.com");
        EXPECT_EQ (world.userData.firstName, "Before");
        EXPECT_TRUE (world.userData.isSuperUser);
    }
}

TEST (LoginServer, whatIsRememberedDependsOnTheStoresItWasGiven)
{
    struct Case
    {
        const char* name;
        bool withSettings;
        bool withCredentialStore;
        bool storeRefuses;
        juce::String expectedMail;
        bool expectPasswordKept;
    };
    // Without settings the password is not kept either, although a credential store is there. A
    // store that refuses, on the other hand, does not keep the mail address from being remembered.
    const Case cases[] = {
        { "settings and credential store", true, true, false, "ada@example.com", true },
        { "no settings store", false, true, false, "<missing>", false },
        { "no credential store", true, false, false, "ada@example.com", false },
        { "credential store refuses", true, true, true, "ada@example.com", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        LoginWorld world;
        world.credentials.setRefuseStores (c.storeRefuses);

        LoginServer login (c.withSettings ? world.appProperties.get() : nullptr, world.server.get(),
            c.withCredentialStore ? &world.credentials : nullptr);
        EXPECT_EQ (world.logIn (login, "ada@example.com", "correct horse"), Server::LoginState::LoggedIn);
        world.finishRequests();

        EXPECT_EQ (world.settingsValue ("mail"), c.expectedMail);
        EXPECT_EQ (world.credentials.lookup ("ada@example.com").isNotEmpty(), c.expectPasswordKept);
        EXPECT_FALSE (world.settingsHoldText ("correct horse"));
        EXPECT_EQ (world.userData.firstName, "Ada") << "the login goes on whatever is remembered";
    }
}

TEST (LoginServer, aCrashBeforeLoginIsSentOnceAtTheNextLoginsAndItsCopyDroppedWhenAccepted)
{
    LoginWorld world;
    // A separate program, since the crash ends the process it happens in. The call returns once
    // that program has ended, so its report can be read straight away; whether it really crashed
    // shows in the log text, not in the status, which is ignored here.
    runCrashReportHelper ("null-write", world.root.getFolder()); // a run that crashed before any login
    // Hides the fixture of the same name: the text sent must match this real report, stack trace
    // included.
    const auto crashedLog = world.logFile().loadFileAsString();
    ASSERT_TRUE (crashedLog.contains ("Fatal signal")) << crashedLog;

    LoginServer login (world.appProperties.get(), world.server.get(), &world.credentials);
    EXPECT_EQ (world.logIn (login, "ada@example.com", "correct horse"), Server::LoginState::LoggedIn);
    // The second login finds the log already opened and must not send the report again.
    EXPECT_EQ (world.logIn (login, "ada@example.com", "correct horse"), Server::LoginState::LoggedIn);
    world.finishRequests();

    const auto posts = world.standIn.getRequests ("api/private/push_crashlog");
    ASSERT_EQ (posts.size(), 1u);
    EXPECT_EQ (juce::String::fromUTF8 (posts[0].fields.at ("log_text").c_str()), crashedLog);
    EXPECT_TRUE (crashedLog.contains ("helperWritesThroughNull")) << "the report is symbolised";
    EXPECT_EQ (posts[0].fields.at ("build_version"), "1.4");

    EXPECT_EQ (contentOf (world.logFile()), std::optional<juce::String> (headerLine));
    EXPECT_FALSE (world.keptCopy().exists()) << "the server accepted the log";
}

TEST (LoginServer, aCrashLogTheServerRefusesIsKeptForTheNextRun)
{
    LoginWorld world;
    ASSERT_TRUE (world.logFile().create().wasOk() && world.logFile().replaceWithText (crashedLog));

    StandInServer::PathFault refused;
    refused.status = 500;
    // Only the crash log is refused, so the login itself and its other requests go through as
    // usual.
    world.standIn.setPathFault ("api/private/push_crashlog", refused);

    LoginServer login (world.appProperties.get(), world.server.get(), &world.credentials);
    EXPECT_EQ (world.logIn (login, "ada@example.com", "correct horse"), Server::LoginState::LoggedIn);
    // The refusal has been dealt with by the end of this, so a copy still there below was kept in
    // spite of the answer and is not merely waiting for it.
    world.finishRequests();

    EXPECT_EQ (world.standIn.countRequests ("api/private/push_crashlog"), 1);
    EXPECT_EQ (contentOf (world.keptCopy()), std::optional<juce::String> (crashedLog));
    EXPECT_EQ (contentOf (world.logFile()), std::optional<juce::String> (headerLine));
}
