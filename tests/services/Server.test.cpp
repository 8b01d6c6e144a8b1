#include "StandInServer.h"
#include "TemporaryFolder.h"
#include "services/DeploymentSettings.h"
#include "services/Server.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

namespace
{
const juce::String mailAddress ("ada@example.com");
// The space, &, =, parentheses and accented letter make the raw and the URL-escaped text differ;
// the output test looks for both forms.
const juce::String secretPassword (juce::CharPointer_UTF8 ("s3cret pass&word=(1) \xc3\xa9"));

using Fault = StandInServer::PathFault;

// What one askServerResponse callback delivered. A status still at -1 means the callback never
// ran, while a request that got no HTTP answer reports 0.
struct Result
{
    bool ok = false;
    nlohmann::json answer;
    int status = -1;
};

/** Waits for a value a request task delivers; a generous bound only keeps a broken build from hanging. */
template <typename T>
T await (std::future<T>& future)
{
    // A callback that never runs costs the full 60 seconds: the callers here hold their own
    // reference to the promise, so it cannot break early and wake the future.
    if (future.wait_for (std::chrono::seconds (60)) != std::future_status::ready)
    {
        ADD_FAILURE() << "the request never reported";
        // Returning a default value lets the caller go on to its own expectations after the
        // recorded failure.
        return T {};
    }
    return future.get();
}

// With times at -1 the fault is not used up by the first request: one 401 set this way answers
// both the first attempt and the retry in the 401 test.
Fault withStatus (int status, int times = -1) { return { status, std::nullopt, times, {}, {} }; }
// The status stays 200, so the client's verdict rests on the body alone.
Fault withBody (const std::string& body) { return { 200, body, -1, {}, {} }; }

/** An answer text nested depth levels deep under "packages"; built as text, since building it as a value would recurse. */
std::string nestedAnswer (int depth)
{
    // A depth of 2 gives {"packages":[[]]}. The brackets balance at any depth, so the text is
    // valid JSON and only its nesting can make a parser refuse it.
    return R"({"packages":)" + std::string ((size_t) depth, '[') + std::string ((size_t) depth, ']') + "}";
}

// Sample 201 belongs to package 2, which is not in the package list. The download test asks for
// packages 1 and 3 and so gets sample 101 but not 201.
nlohmann::json smallCatalogue()
{
    return { { "packages", { { { "id", 1 }, { "name", "Demo" }, { "imageName", "cover.png" }, { "sonicLogo", "logo.wav" }, { "preview", "preview.wav" } } } },
             { "samples", { { { "id", 101 }, { "package", 1 }, { "name", "Kick 01.wav" } }, { { "id", 201 }, { "package", 2 }, { "name", "b.wav" } } } },
             { "tagCollections", { { { "id", 1 }, { "name", "Mood" }, { "tags", "calm;dark" } } } },
             { "fxPacks", { { { "id", 7 }, { "name", "FX" } } } },
             { "fxSamples", { { { "id", 9001 }, { "fxPack", 7 }, { "name", "riser.wav" } } } } };
}

// Reads the names from the raw body because the recorded fields are compared as a sorted map,
// which cannot show the order sent. For "a=1&b=2" the result is a, b.
std::vector<std::string> fieldNamesInOrder (const std::string& body)
{
    std::vector<std::string> names;
    for (const auto& pair : juce::StringArray::fromTokens (juce::String (body), "&", ""))
        names.push_back (pair.upToFirstOccurrenceOf ("=", false, false).toStdString());
    return names;
}

class ServerTest : public ::testing::Test
{
protected:
    ServerTest()
        : standIn (options())
    {
        // The client member already exists at this point, as member initialisers run before the
        // constructor body. The tests therefore depend on the client looking up the address when
        // it sends a request, not when it is constructed.
        useBaseUrl (standIn.getBaseUrl());
    }

    // Static because it runs while the first member is still being initialised. The account's
    // closing true is the super-user flag that the profile test expects back.
    static StandInServer::Options options()
    {
        StandInServer::Options result;
        result.accounts = { { mailAddress.toStdString(), secretPassword.toStdString(), "Ada", "Lovelace", true } };
        result.catalogue = smallCatalogue();
        result.latestBuild = "2.0";
        return result;
    }

    // Changes the current settings beyond this fixture, so an address set by one test stays in
    // place until the next fixture's constructor sets its own.
    static void useBaseUrl (const std::string& base)
    {
        DeploymentSettings settings;
        settings.apiBaseUrl = base;
        DeploymentSettings::setCurrent (settings);
    }

    // The callback writes to a local by reference, which works because askAuthentication reports
    // before it returns. If it did not report, the default state would be returned.
    Server::LoginState login (const juce::String& password = secretPassword)
    {
        auto state = Server::LoginState {};
        server->askAuthentication (mailAddress, password, [&] (Server::LoginState s) { state = s; });
        return state;
    }

    bool postLoginLog (const juce::String& user = mailAddress)
    {
        // The callback shares ownership of the promise, so a late answer still has a live object
        // to write to when await gives up and this frame is gone.
        auto done = std::make_shared<std::promise<bool>>();
        auto future = done->get_future();
        server->postLoginLog (user, [done] (bool ok) { done->set_value (ok); });
        return await (future);
    }

    // As in login(), the callback must run before the call returns. Retrying is off by default, so
    // a 401 would reach the result instead of starting a new login.
    Result ask (Server::ApiPoint point, bool retryOn401 = false)
    {
        Result result;
        server->askServerResponse (point, {}, [&] (bool ok, nlohmann::json answer, int status) { result = { ok, answer, status }; }, retryOn401, true);
        return result;
    }

    /** Destroys the client, which waits for every request it started. */
    void finishRequests() { server.reset(); }

    // Declared before the client and therefore destroyed after it: the client's destructor waits
    // for running requests, which still need a server to answer them.
    StandInServer standIn;
    std::unique_ptr<Server> server = std::make_unique<Server>();
};
} // namespace

//==============================================================================
TEST_F (ServerTest, theApiAddressIsTheBaseFollowedByTheEndpointPath)
{
    const auto base = juce::String (standIn.getBaseUrl());
    // Casting plain integers pins the numeric value behind each endpoint. 11 and -1 lie just
    // outside the range 0 to 10 and must yield the bare base address.
    const std::pair<int, const char*> cases[] = {
        { 0, "api/login_check" }, { 1, "api/private/log" }, { 2, "api/private/logExport" }, { 3, "api/latest_version" },
        { 4, "api/private/assets" }, { 5, "api/private/push_crashlog" }, { 6, "api/private/user_info" },
        { 7, "api/v2/private/packages" }, { 8, "api/v2/private/packages/create" }, { 9, "api/v2/private/assets" },
        { 10, "api/v2/private/audiolog" }, { 11, "" }, { -1, "" },
    };

    for (const auto& [value, path] : cases)
        EXPECT_EQ (Server::getApiUrl (static_cast<Server::ApiPoint> (value)), base + path) << value;
}

TEST_F (ServerTest, loginOutcomes)
{
    struct Case
    {
        const char* name;
        std::optional<Fault> fault;
        juce::String password;
        Server::LoginState expected;
    };
    // A token of the wrong type counts as wrong credentials, but a missing one as a failed login.
    // With errCode 7 the login fails although a token is present.
    const Case cases[] = {
        { "accepted", std::nullopt, secretPassword, Server::LoginState::LoggedIn },
        { "wrong password", std::nullopt, "wrong", Server::LoginState::WrongCredentials },
        { "token that is a number", withBody (R"({"token": 12})"), secretPassword, Server::LoginState::WrongCredentials },
        { "answer without a token", withBody (R"({"message": "welcome"})"), secretPassword, Server::LoginState::LoginFailed },
        { "answer marked as failed", withBody (R"({"errCode": 7, "token": "abc"})"), secretPassword, Server::LoginState::LoginFailed },
        { "answer that is not JSON", withBody ("<html>busy</html>"), secretPassword, Server::LoginState::LoginFailed },
        { "server error", withStatus (500), secretPassword, Server::LoginState::LoginFailed },
    };

    for (const auto& c : cases)
    {
        // A client kept from the "accepted" case would still hold its token, and the log post at
        // the end of the loop would then succeed after a failed login.
        server = std::make_unique<Server>();
        standIn.clearFaults();
        standIn.clearRecord();
        if (c.fault.has_value())
            standIn.setPathFault ("api/login_check", *c.fault);

        EXPECT_EQ (login (c.password), c.expected) << c.name;

        const auto sent = standIn.getRequests ("api/login_check");
        ASSERT_EQ (sent.size(), 1u) << c.name;
        EXPECT_EQ (sent[0].header ("content-type"), "application/json");
        EXPECT_EQ (sent[0].header ("authorization"), "") << "the login carries no bearer";
        // Comparing parsed values leaves the order of the two members open.
        EXPECT_EQ (nlohmann::json::parse (sent[0].body),
                   nlohmann::json ({ { "password", c.password.toStdString() }, { "username", mailAddress.toStdString() } }));

        // With the fault gone, the login path would accept the right password again. The post must
        // still fail after, say, the "server error" case, which shows that credentials from a
        // failed login are not kept for the new login that follows a 401.
        standIn.clearFaults();
        EXPECT_EQ (postLoginLog(), c.expected == Server::LoginState::LoggedIn) << c.name << ": later requests carry the token";
    }
}

TEST_F (ServerTest, laterRequestsCarryTheTokenOfTheLastLogin)
{
    ASSERT_EQ (login(), Server::LoginState::LoggedIn);
    ASSERT_TRUE (postLoginLog());
    ASSERT_EQ (login(), Server::LoginState::LoggedIn);
    ASSERT_TRUE (postLoginLog());

    const auto logs = standIn.getRequests ("api/private/log");
    ASSERT_EQ (logs.size(), 2u);
    // rfind with position 0 matches at the start only, so this is a prefix test. "Bearer " takes 7
    // characters, so a header longer than 20 holds at least 14 characters of token.
    EXPECT_EQ (logs[0].header ("authorization").rfind ("Bearer ", 0), 0u);
    EXPECT_GT (logs[0].header ("authorization").size(), 20u);
    EXPECT_NE (logs[0].header ("authorization"), logs[1].header ("authorization")) << "each login issues a new token";
}

TEST_F (ServerTest, aServerThatIsDownFailsEveryRequest)
{
    standIn.stop();

    EXPECT_EQ (login(), Server::LoginState::LoginFailed);
    EXPECT_FALSE (postLoginLog());

    const auto result = ask (Server::ApiPoint::UserInfo);
    EXPECT_FALSE (result.ok);
    EXPECT_TRUE (result.answer.is_null());
    // 0 is what the callback receives when no HTTP answer came; the -1 preset in Result would mean
    // that it was not called.
    EXPECT_EQ (result.status, 0);
}

TEST_F (ServerTest, aRefusedAddressIsNeverContacted)
{
    useBaseUrl ("http://example.com/");

    EXPECT_EQ (login(), Server::LoginState::LoginFailed);
    EXPECT_EQ (ask (Server::ApiPoint::LatestVersion).status, 0);
}

//==============================================================================
TEST_F (ServerTest, a401LeadsToOneNewLoginAndOneMoreAttemptAtMost)
{
    struct Case
    {
        const char* name;
        std::function<void (StandInServer&)> arrange;
        bool expectedOk;
        int expectedAttempts;
    };
    // The attempts count posts to the log path: the first, plus one more if the new login
    // succeeds. A refused login leaves the count at 1, and a second 401 ends the request at 2.
    const Case cases[] = {
        { "expired token: new login, then success", [] (StandInServer& s) { s.expireAllTokens(); }, true, 2 },
        { "401 again after the new login: no third attempt", [] (StandInServer& s) { s.setPathFault ("api/private/log", withStatus (401)); }, false, 2 },
        { "new login refused", [] (StandInServer& s)
          {
              s.expireAllTokens();
              s.setPathFault ("api/login_check", withStatus (401));
          },
          false,
          1 },
    };

    for (const auto& c : cases)
    {
        server = std::make_unique<Server>();
        standIn.clearFaults();
        // Comes before arrange because it supplies both the token to expire and the credentials
        // the client will reuse. Clearing the record afterwards drops this login, so the single
        // login counted below is the one the 401 caused.
        ASSERT_EQ (login(), Server::LoginState::LoggedIn);
        standIn.clearRecord();
        c.arrange (standIn);

        EXPECT_EQ (postLoginLog(), c.expectedOk) << c.name;
        // Destroying the client waits for its requests, so a surplus attempt would already be in
        // the counts.
        finishRequests();
        EXPECT_EQ (standIn.countRequests ("api/private/log"), c.expectedAttempts) << c.name;
        EXPECT_EQ (standIn.countRequests ("api/login_check"), 1) << c.name << ": one new login";

        const auto relogin = standIn.getRequests ("api/login_check");
        ASSERT_EQ (relogin.size(), 1u);
        EXPECT_EQ (nlohmann::json::parse (relogin[0].body)["password"], secretPassword.toStdString()) << "the last good credentials";
    }
}

TEST_F (ServerTest, requestsThatMayNotRetryReportThe401)
{
    ASSERT_EQ (login(), Server::LoginState::LoggedIn);
    standIn.expireAllTokens();
    standIn.clearRecord();

    auto called = false;
    // Unlike the log post, this call does not log in again on a 401: it reports failure with empty
    // texts after one request. The flag is read right after the call, so the callback has to run
    // before the call returns.
    server->askPackagesInfo ([&] (bool ok, juce::String packages, juce::String, juce::String, juce::String, juce::String)
                             {
                                 called = true;
                                 EXPECT_FALSE (ok);
                                 EXPECT_EQ (packages, "");
                             });

    EXPECT_TRUE (called);
    EXPECT_EQ (standIn.countRequests ("api/v2/private/packages"), 1);
    EXPECT_EQ (standIn.countRequests ("api/login_check"), 0);
}

TEST_F (ServerTest, theVersionCheckSendsAnEmptyFormWithTheBearerHeader)
{
    // Shared with the callback for the same reason as in postLoginLog(): the promise must survive
    // a wait that times out.
    auto build = std::make_shared<std::promise<juce::String>>();
    auto future = build->get_future();
    server->getLatestVersion ([build] (juce::String b) { build->set_value (b); });
    EXPECT_EQ (await (future), "2.0");

    const auto sent = standIn.getRequests ("api/latest_version");
    ASSERT_EQ (sent.size(), 1u);
    EXPECT_EQ (sent[0].method, "POST");
    EXPECT_EQ (sent[0].body, "");
    // An empty body still has to announce its length as 0.
    EXPECT_EQ (sent[0].header ("content-length"), "0");
    EXPECT_EQ (sent[0].header ("content-type"), "application/x-www-form-urlencoded");
    // Trimming removes the blank that separates the scheme from the token, as no token follows it
    // here.
    EXPECT_EQ (juce::String (sent[0].header ("authorization")).trim(), "Bearer") << "an empty token before any login";
}

TEST_F (ServerTest, theVersionCallbackStaysSilentOnFailureOrAnUnusableAnswer)
{
    struct Case
    {
        const char* name;
        Fault fault;
        int expectedLogins;
    };
    const Case cases[] = {
        { "401 before any login: a new login with empty credentials fails", withStatus (401), 1 },
        { "build that is a number", withBody (R"({"build": 14})"), 0 },
        { "answer that is an array", withBody (R"(["2.0"])"), 0 },
    };

    for (const auto& c : cases)
    {
        server = std::make_unique<Server>();
        standIn.clearRecord();
        standIn.setPathFault ("api/latest_version", c.fault);

        // Atomic because the callback may run on a different thread from the test.
        std::atomic<bool> called { false };
        server->getLatestVersion ([&called] (juce::String) { called = true; });
        // Silence can be judged only once the client is gone: its destructor waits for the
        // request, so the flag can no longer change afterwards.
        finishRequests();

        EXPECT_FALSE (called) << c.name;
        EXPECT_EQ (standIn.countRequests ("api/login_check"), c.expectedLogins) << c.name;
    }
}

//==============================================================================
TEST_F (ServerTest, formValuesArePercentEncodedAndNamesAreSentInOrder)
{
    struct Case
    {
        juce::String value;
        const char* encoded;
    };
    // Letters, digits and the marks ,$_-.*!'() stay as they are. A space becomes %20, and +
    // becomes %2B because form decoders read a bare + as a space. The accented letter is two UTF-8
    // bytes, C3 and A9, and each is escaped on its own.
    const Case cases[] = {
        { "a b", "a%20b" },
        { "x&y=z", "x%26y%3Dz" },
        { "(kept)", "(kept)" },
        { "Az09,$_-.*!'", "Az09,$_-.*!'" },
        { "1+1;2/3", "1%2B1%3B2%2F3" },
        { juce::String (juce::CharPointer_UTF8 ("caf\xc3\xa9@home")), "caf%C3%A9%40home" },
    };

    ASSERT_EQ (login(), Server::LoginState::LoggedIn);

    for (const auto& c : cases)
    {
        standIn.clearRecord();
        ASSERT_TRUE (postLoginLog (c.value));

        const auto sent = standIn.getRequests ("api/private/log").at (0);
        // The neighbours "&user=" and "&version=" enclose the value, so one extra or wrongly
        // escaped character breaks the match.
        EXPECT_NE (sent.body.find (std::string ("&user=") + c.encoded + "&version=1.4"), std::string::npos) << sent.body;
        // The round trip: the value as the server decoded it must equal the original text.
        EXPECT_EQ (sent.fields.at ("user"), c.value.toStdString());
        EXPECT_EQ (fieldNamesInOrder (sent.body), (std::vector<std::string> { "operatingSystem", "user", "version" }));
        EXPECT_EQ (sent.fields.at ("operatingSystem"), Server::getOperatingSystemText().toStdString());
    }

    // Ties this test to Linux hosts.
    EXPECT_TRUE (Server::getOperatingSystemText().startsWith ("Linux "));
}

TEST_F (ServerTest, theLogPostsSendTheirFields)
{
    ASSERT_EQ (login(), Server::LoginState::LoggedIn);
    standIn.clearRecord();

    auto exported = std::make_shared<std::promise<bool>>();
    auto crashed = std::make_shared<std::promise<bool>>();
    auto exportedFuture = exported->get_future();
    auto crashedFuture = crashed->get_future();
    // Both posts start before either is awaited, so they may overlap. They go to different paths,
    // which keeps at(0) below unambiguous whichever arrives first.
    server->postExportLog (12, 95, "video", 1, [exported] (bool ok) { exported->set_value (ok); });
    server->postCrashLog ("MELODRIFT - Log File\r\nFatal signal", [crashed] (bool ok) { crashed->set_value (ok); });
    EXPECT_TRUE (await (exportedFuture));
    EXPECT_TRUE (await (crashedFuture));

    const auto os = Server::getOperatingSystemText().toStdString();
    const auto exportLog = standIn.getRequests ("api/private/logExport").at (0);
    // The numbers travel as text: 12 is the package, 95 the length and 1 the result.
    EXPECT_EQ (exportLog.fields, (std::map<std::string, std::string> { { "exportType", "video" }, { "length", "95" }, { "operatingSystem", os }, { "packageId", "12" }, { "result", "1" }, { "version", "1.4" } }));
    EXPECT_EQ (fieldNamesInOrder (exportLog.body), (std::vector<std::string> { "exportType", "length", "operatingSystem", "packageId", "result", "version" }));

    const auto crashLog = standIn.getRequests ("api/private/push_crashlog").at (0);
    // The crash log uses its own names for version and system, unlike the other log posts, and its
    // line break must survive the encoding as \r\n.
    EXPECT_EQ (crashLog.fields, (std::map<std::string, std::string> { { "build_version", "1.4" }, { "log_text", "MELODRIFT - Log File\r\nFatal signal" }, { "os_version", os } }));
}

TEST_F (ServerTest, aFailedCrashLogPostIsReportedToItsCaller)
{
    ASSERT_EQ (login(), Server::LoginState::LoggedIn);
    standIn.setPathFault ("api/private/push_crashlog", withStatus (500));

    auto done = std::make_shared<std::promise<bool>>();
    auto future = done->get_future();
    // A failure here reaches the callback as false, whereas the version check leaves its callback
    // uncalled.
    server->postCrashLog ("log", [done] (bool ok) { done->set_value (ok); });
    EXPECT_FALSE (await (future));
}

//==============================================================================
TEST_F (ServerTest, theAudioLogIsUploadedAsMultipartFormData)
{
    TemporaryFolder temp;
    const auto wav = temp.getChildFile ("audio_log.wav");
    const auto md = temp.getChildFile ("audio_log.md");
    // The explicit length carries the string past the zero bytes after RIFF, where construction
    // from the bare literal would stop.
    const std::string wavBytes ("RIFF\0\0\0\0WAVEdata\x01\x02\xff\x00", 18);
    wav.replaceWithData (wavBytes.data(), wavBytes.size());
    md.replaceWithText ("# Composition debug log\r\n");

    ASSERT_EQ (login(), Server::LoginState::LoggedIn);
    // Expiring the token makes the first upload end in a 401, so the client has to log in and send
    // both files a second time. Clearing the record leaves just those two uploads to count.
    standIn.expireAllTokens();
    standIn.clearRecord();

    testing::internal::CaptureStdout();
    auto done = std::make_shared<std::promise<std::pair<bool, int>>>();
    auto future = done->get_future();
    // Atomic because progress may be reported from another thread while the test waits on the
    // future.
    std::atomic<int> progressReports { 0 };
    server->postAudioLog (wav, md, "Nice & (short)", 4, 12, [done] (bool ok, int status) { done->set_value ({ ok, status }); }, [&progressReports] (int sent, int total)
                          {
                              EXPECT_LE (sent, total);
                              ++progressReports;
                          });
    EXPECT_EQ (await (future), std::make_pair (true, 200)) << "an expired token costs one new login";
    // Ends the client before the captured output is read and before the counter captured by
    // reference goes out of scope.
    finishRequests();
    // The upload must not leave the "Server request" line that other requests, such as the login,
    // print.
    EXPECT_EQ (testing::internal::GetCapturedStdout().find ("Server request api/v2"), std::string::npos);

    const auto uploads = standIn.getRequests ("api/v2/private/audiolog");
    ASSERT_EQ (uploads.size(), 2u);
    // Index 1 is the repeat after the new login; index 0 is the refused upload.
    const auto& sent = uploads[1];
    EXPECT_EQ (sent.status, 200);
    // A prefix test, as the boundary text after it is not fixed by the test.
    EXPECT_EQ (sent.header ("content-type").rfind ("multipart/form-data; boundary=", 0), 0u);
    EXPECT_EQ (sent.fields, (std::map<std::string, std::string> { { "note", "4" }, { "packageId", "12" }, { "text", "Nice & (short)" }, { "version", "1.4" } }));
    ASSERT_EQ (sent.files.size(), 2u);

    // Files are told apart by field name, so their order in the body does not matter.
    for (const auto& file : sent.files)
    {
        const auto isAudio = file.field == "audioFile";
        EXPECT_EQ (file.fileName, isAudio ? "audio_log.wav" : "audio_log.md");
        EXPECT_EQ (file.contentType, isAudio ? "audio/wav" : "text/markdown");
        EXPECT_EQ (file.content, isAudio ? wavBytes : "# Composition debug log\r\n");
    }
    EXPECT_GT (progressReports.load(), 0);
}

//==============================================================================
TEST_F (ServerTest, answersAreJudgedByStatusBodyAndErrCode)
{
    struct Case
    {
        const char* name;
        Fault fault;
        bool ok;
        nlohmann::json answer;
        int status;
        bool parseError = false;
    };
    // Three checks in turn. With status 500 or 404 the answer is null and the status is passed on.
    // With 200, an empty or unparsable body also gives null. A parsed body fails if errCode is
    // neither 0 nor null, as with 3 or "E42", but its answer still reaches the caller. Nesting of
    // 1000 levels counts as a parse error.
    const Case cases[] = {
        { "object", withBody (R"({"firstName": "Ada"})"), true, { { "firstName", "Ada" } }, 200 },
        { "array", withBody ("[1, 2]"), true, { 1, 2 }, 200 },
        { "errCode 0", withBody (R"({"errCode": 0})"), true, { { "errCode", 0 } }, 200 },
        { "errCode null", withBody (R"({"errCode": null})"), true, { { "errCode", nullptr } }, 200 },
        { "errCode 3 keeps the answer", withBody (R"({"errCode": 3, "message": "No"})"), false, { { "errCode", 3 }, { "message", "No" } }, 200 },
        { "errCode text", withBody (R"({"errCode": "E42"})"), false, { { "errCode", "E42" } }, 200 },
        { "empty body", withBody (""), false, nullptr, 200 },
        { "not JSON", withBody ("<html>Gateway</html>"), false, nullptr, 200, true },
        { "nested deeper than any answer", withBody (nestedAnswer (1000)), false, nullptr, 200, true },
        { "status 500 with JSON", withStatus (500), false, nullptr, 500 },
        { "status 404", withStatus (404), false, nullptr, 404 },
    };

    ASSERT_EQ (login(), Server::LoginState::LoggedIn);

    for (const auto& c : cases)
    {
        // Replaces the fault of the previous case on the same path, so the loop needs no clearing
        // in between.
        standIn.setPathFault ("api/private/user_info", c.fault);
        // Capturing around a single request ties a parse message to its case. An empty body must
        // fail without one.
        testing::internal::CaptureStderr();
        const auto result = ask (Server::ApiPoint::UserInfo);
        const auto errors = testing::internal::GetCapturedStderr();

        EXPECT_EQ (result.ok, c.ok) << c.name;
        EXPECT_EQ (result.answer, c.answer) << c.name;
        EXPECT_EQ (result.status, c.status) << c.name;
        EXPECT_EQ (errors.find ("JSON parse error: ") != std::string::npos, c.parseError) << c.name;
    }
}

TEST_F (ServerTest, theProfileIsNarrowedWithTypeChecks)
{
    struct Case
    {
        const char* name;
        std::optional<Fault> fault;
        bool called;
        juce::String firstName, lastName;
        bool superUser;
    };
    // Members of the wrong type turn into empty names and false, yet the call still reports
    // success; even an array counts as a profile with nothing in it. Only the status 500 case
    // leaves the callback uncalled.
    const Case cases[] = {
        { "the account's profile", std::nullopt, true, "Ada", "Lovelace", true },
        { "members of other types count as missing", withBody (R"({"firstName": 5, "lastName": null, "isSuperUser": "yes"})"), true, "", "", false },
        { "an answer that is not an object", withBody ("[]"), true, "", "", false },
        { "a failed request stays silent", withStatus (500), false, "", "", false },
    };

    for (const auto& c : cases)
    {
        server = std::make_unique<Server>();
        standIn.clearFaults();
        ASSERT_EQ (login(), Server::LoginState::LoggedIn);
        if (c.fault.has_value())
            standIn.setPathFault ("api/private/user_info", *c.fault);

        std::optional<std::tuple<bool, juce::String, juce::String, bool>> received;
        server->askUserInfo ([&received] (bool ok, juce::String first, juce::String last, bool super) { received = std::make_tuple (ok, first, last, super); });
        // The optional is read after this because the destructor waits for the request. Until then
        // an empty value could just mean "not yet".
        finishRequests();

        EXPECT_EQ (received.has_value(), c.called) << c.name;
        if (received.has_value())
        {
            EXPECT_EQ (*received, std::make_tuple (true, c.firstName, c.lastName, c.superUser)) << c.name;
        }
    }
}

TEST_F (ServerTest, theCatalogueArrivesAsFiveArrayTexts)
{
    struct Case
    {
        const char* name;
        // Takes the catalogue by value, so a case edits its own copy.
        std::function<nlohmann::json (nlohmann::json)> catalogue;
        std::optional<Fault> fault;
        bool ok;
        std::vector<const char*> presentArrays;
    };
    const auto unchanged = [] (nlohmann::json c) { return c; };
    // A list that is missing or not an array becomes an empty text while the call still succeeds
    // and the other lists arrive. A failed request or an answer nested too deeply makes the whole
    // call fail, with all five texts empty.
    const Case cases[] = {
        { "complete", unchanged, std::nullopt, true, { "packages", "samples", "tagCollections", "fxPacks", "fxSamples" } },
        { "without fxPacks", [] (nlohmann::json c) { c.erase ("fxPacks"); return c; }, std::nullopt, true, { "packages", "samples", "tagCollections", "fxSamples" } },
        { "samples that are not an array", [] (nlohmann::json c) { c["samples"] = "none"; return c; }, std::nullopt, true, { "packages", "tagCollections", "fxPacks", "fxSamples" } },
        { "failed request", unchanged, withStatus (500), false, {} },
        { "nested 100 000 levels deep", unchanged, withBody (nestedAnswer (100000)), false, {} },
    };

    for (const auto& c : cases)
    {
        standIn.clearFaults();
        ASSERT_EQ (login(), Server::LoginState::LoggedIn);
        const auto catalogue = c.catalogue (smallCatalogue());
        standIn.setCatalogue (catalogue);
        if (c.fault.has_value())
            standIn.setPathFault ("api/v2/private/packages", *c.fault);

        std::vector<juce::String> texts;
        // Starts as the opposite of the expected result, so a callback that never ran cannot pass
        // the check.
        auto reportedOk = ! c.ok;
        server->askPackagesInfo ([&] (bool ok, juce::String a, juce::String b, juce::String t, juce::String f, juce::String s)
                                 {
                                     reportedOk = ok;
                                     texts = { a, b, t, f, s };
                                 });

        EXPECT_EQ (reportedOk, c.ok) << c.name;
        const char* keys[] = { "packages", "samples", "tagCollections", "fxPacks", "fxSamples" };
        for (size_t i = 0; i < 5; ++i)
        {
            // Wrapping the key in std::string compares the text; two char pointers would compare
            // addresses.
            const auto present = std::find_if (c.presentArrays.begin(), c.presentArrays.end(), [&] (const char* k) { return std::string (k) == keys[i]; })
                              != c.presentArrays.end();
            // dump() without arguments writes compact JSON, so the client must hand on each list
            // in exactly that form. at() throws if the callback left the vector empty.
            EXPECT_EQ (texts.at (i).toStdString(), present ? catalogue[keys[i]].dump() : "") << c.name << " " << keys[i];
        }
    }
}

TEST_F (ServerTest, downloadAddressesAreAskedForTheJoinedIds)
{
    ASSERT_EQ (login(), Server::LoginState::LoggedIn);
    standIn.clearRecord();

    auto reportedOk = false;
    nlohmann::json packages, samples, fxSamples;
    server->askPackagesContent ([&] (bool ok, juce::String p, juce::String s, juce::String f)
                                {
                                    reportedOk = ok;
                                    // parse throws on an empty text, so each of the three lists
                                    // must arrive even where a list has no entries.
                                    packages = nlohmann::json::parse (p.toStdString());
                                    samples = nlohmann::json::parse (s.toStdString());
                                    fxSamples = nlohmann::json::parse (f.toStdString());
                                },
                                { "1", "3" },
                                { "7" });

    EXPECT_TRUE (reportedOk);
    // The ids 1 and 3 are joined with a semicolon, which is escaped as %3B, and fxPackIds is sent
    // ahead of packageIds.
    EXPECT_EQ (standIn.getRequests ("api/v2/private/assets").at (0).body, "fxPackIds=7&packageIds=1%3B3");

    const auto base = standIn.getBaseUrl();
    // Package 3 was asked for but is not in the catalogue, so one entry comes back. The logo
    // address has no package folder, while the cover and the preview lie under files/1/.
    EXPECT_EQ (packages, nlohmann::json::parse (R"([{"id": 1, "imageUrl": ")" + base + R"(files/1/cover.png", "sonicLogoUrl": ")" + base
                                                + R"(files/logo.wav", "previewUrl": ")" + base + R"(files/1/preview.wav"}])"));
    // The blank in "Kick 01.wav" is escaped as %20, and the analytics address swaps .wav for
    // .json. The effect sample below has no analytics member.
    EXPECT_EQ (samples, nlohmann::json::parse (R"([{"id": 101, "sampleUrl": ")" + base + R"(files/1/Kick%2001.wav", "analytics": ")" + base
                                               + R"(files/1/Kick%2001.json"}])"));
    EXPECT_EQ (fxSamples, nlohmann::json::parse (R"([{"id": 9001, "sampleUrl": ")" + base + R"(files/FX_7/riser.wav"}])"));
}

//==============================================================================
TEST_F (ServerTest, neitherTokenNorPasswordNorCookieReachesStandardOutputOrError)
{
    Fault cookie;
    cookie.headers = { { "Set-Cookie", "session=COOKIE-SECRET" } };
    standIn.setPathFault ("api/login_check", cookie);

    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();

    EXPECT_EQ (login(), Server::LoginState::LoggedIn);
    EXPECT_TRUE (postLoginLog());
    standIn.expireAllTokens();
    EXPECT_TRUE (postLoginLog()) << "with a new login on the task";
    // The string is never closed, so parsing fails in the middle of the token. The JSON library's
    // error text quotes what it last read, so printing that text unchanged would reveal the token.
    // This fault also replaces the cookie fault on the login path.
    standIn.setPathFault ("api/login_check", withBody (R"({"token": "PARTIAL-SECRET)"));
    EXPECT_EQ (login(), Server::LoginState::LoginFailed);
    // Comes before the captures are read, so that output written by request tasks is included.
    finishRequests();

    const auto output = testing::internal::GetCapturedStdout();
    const auto errors = testing::internal::GetCapturedStderr();

    std::vector<std::string> secrets { secretPassword.toStdString(), juce::URL::addEscapeChars (secretPassword, false).toStdString(), "COOKIE-SECRET", "PARTIAL-SECRET" };
    // substr (7) cuts off "Bearer ", leaving the bare token to search for.
    for (const auto& request : standIn.getRequests ("api/private/log"))
        secrets.push_back (request.header ("authorization").substr (7));
    // Four fixed texts plus three log posts: the first, the one with the expired token and its
    // repeat. The check also keeps the search below from passing on a list that lacks a token.
    ASSERT_EQ (secrets.size(), 7u);

    for (const auto& secret : secrets)
    {
        EXPECT_EQ (output.find (secret), std::string::npos) << secret;
        EXPECT_EQ (errors.find (secret), std::string::npos) << secret;
    }

    // These lines must still appear. They prove that the output was captured and that the log
    // stays useful, so the missing secrets are not just the result of an empty capture.
    EXPECT_NE (output.find ("Server request " + standIn.getBaseUrl() + "api/login_check\r\nStatus code: 200\r\nResponse headers: \r\n"), std::string::npos);
    EXPECT_NE (output.find ("Set-Cookie = [redacted]"), std::string::npos);
    EXPECT_NE (output.find ("Failed to connect, status code = 401"), std::string::npos);
    EXPECT_NE (errors.find ("JSON parse error: "), std::string::npos);
}

//==============================================================================
TEST_F (ServerTest, destructionWaitsForSynchronousRequestsRunningOnOtherThreads)
{
    struct Case
    {
        const char* name;
        std::function<void (StandInServer&)> arrange;
        std::function<void (Server&, std::atomic<bool>&)> request;
    };
    // In the second case the profile request gets a 401 first, so the client is in the middle of
    // its new login when it is destroyed.
    const Case cases[] = {
        { "a login", [] (StandInServer&) {}, [] (Server& s, std::atomic<bool>& reported)
          { s.askAuthentication (mailAddress, secretPassword, [&reported] (Server::LoginState) { reported = true; }); } },
        { "a request whose token expired, logging in again", [] (StandInServer& s) { s.expireAllTokens(); }, [] (Server& s, std::atomic<bool>& reported)
          { s.askServerResponse (Server::ApiPoint::UserInfo, {}, [&reported] (bool, nlohmann::json, int) { reported = true; }, true, true); } },
    };

    for (const auto& c : cases)
    {
        // The previous case destroyed its client, so the next one needs a new client with its own
        // login.
        server = std::make_unique<Server>();
        ASSERT_EQ (login(), Server::LoginState::LoggedIn);
        // Drops the login just made; otherwise the wait for one arrival below would be met at
        // once.
        standIn.clearRecord();
        c.arrange (standIn);
        Fault slowLogin;
        // Keeps the login unanswered for 300 ms, which leaves time to begin the destruction while
        // the request is running.
        slowLogin.delay = std::chrono::milliseconds (300);
        standIn.setPathFault ("api/login_check", slowLogin);

        std::atomic<bool> reported { false };
        // The thread gets a plain pointer because reading the unique_ptr there would race with
        // reset() below.
        auto* client = server.get();
        std::thread caller ([&] { c.request (*client, reported); });
        // Makes sure the request has reached the server. Without this wait, reset() could run
        // before the thread had even entered the client.
        ASSERT_TRUE (standIn.waitForArrivals ("api/login_check", 1, std::chrono::seconds (30))) << c.name;

        server.reset();
        // Checked before join(), so it is the destructor, not the end of the thread, that must
        // have waited for the callback.
        EXPECT_TRUE (reported) << c.name << ": the client was destroyed while its request was running";

        caller.join();
        // Without this the delay would also slow down the login that opens the next case.
        standIn.clearFaults();
    }
}
