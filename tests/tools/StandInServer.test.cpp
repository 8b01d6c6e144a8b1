#include "DemoUniverse.h"
#include "StandInServer.h"
#include "TemporaryFolder.h"
#include "services/DeploymentSettings.h"
#include "services/Server.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
const StandInServer::Account account { "ada@example.com", "secret", "Ada", "Lovelace", false };

StandInServer::Options withAccount()
{
    StandInServer::Options options;
    options.accounts = { account };
    return options;
}

std::string fileContent (const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    // The size is passed along because audio can hold zero bytes, at which a string built from the
    // pointer alone would end.
    return std::string (static_cast<const char*> (bytes.getData()), bytes.getSize());
}

/** A GET with no header of the program's own, as downloads go out. */
std::string download (const juce::String& address, int& status)
{
    // Reset first, since a connection that fails may leave it untouched: a caller that sees 0
    // knows that no HTTP answer came.
    status = 0;
    const auto stream = juce::URL (address).createInputStream (juce::URL::InputStreamOptions (juce::URL::ParameterHandling::inAddress)
                                                                   .withConnectionTimeoutMs (10000)
                                                                   .withStatusCode (&status));
    if (stream == nullptr)
        return {};

    juce::MemoryBlock bytes;
    stream->readIntoMemoryBlock (bytes);
    return std::string (static_cast<const char*> (bytes.getData()), bytes.getSize());
}

std::string tokenFor (StandInServer& standIn)
{
    httplib::Client client ("127.0.0.1", standIn.getPort());
    const auto answer = client.Post ("/api/login_check", nlohmann::json ({ { "username", account.username }, { "password", account.password } }).dump(), "application/json");
    return nlohmann::json::parse (answer->body).at ("token").get<std::string>();
}
} // namespace

TEST (StandInServer, servesTheDemoUniverseThroughTheClientsRequests)
{
    TemporaryFolder temp;
    const auto universe = DemoUniverse::generate (temp.getFolder(), {});
    auto options = withAccount();
    options.serveUniverse (temp.getFolder().getFullPathName().toStdString());
    StandInServer standIn (options);

    DeploymentSettings settings;
    settings.apiBaseUrl = standIn.getBaseUrl();
    DeploymentSettings::setCurrent (settings);

    Server server;
    auto state = Server::LoginState {};
    // The callback writes to a local that the next line reads, so the test counts on the callback
    // having run by the time the call returns. The same holds for the two requests below.
    server.askAuthentication (account.username, account.password, [&] (Server::LoginState s) { state = s; });
    ASSERT_EQ (state, Server::LoginState::LoggedIn);

    juce::String packagesText, fxPacksText;
    server.askPackagesInfo ([&] (bool ok, juce::String packages, juce::String, juce::String, juce::String fxPacks, juce::String)
                            {
                                EXPECT_TRUE (ok);
                                packagesText = packages;
                                fxPacksText = fxPacks;
                            });
    // Compared as text and not as parsed JSON, so the answer has to pass through server and client
    // unchanged to the last character.
    EXPECT_EQ (packagesText.toStdString(), universe.getArrayText ("packages"));

    std::vector<std::string> packageIds, fxPackIds;
    for (const auto& package : universe.getCatalogue().at ("packages"))
        packageIds.push_back (std::to_string (package.at ("id").get<int>()));
    for (const auto& pack : universe.getCatalogue().at ("fxPacks"))
        fxPackIds.push_back (std::to_string (pack.at ("id").get<int>()));

    std::vector<std::string> addresses;
    server.askPackagesContent ([&] (bool ok, juce::String packages, juce::String samples, juce::String fxSamples)
                               {
                                   // A failed ASSERT leaves just this lambda. The test then goes
                                   // on with an empty address list, and the final check over the
                                   // files fails as well.
                                   ASSERT_TRUE (ok);
                                   for (const auto& p : nlohmann::json::parse (packages.toStdString()))
                                       for (const auto* key : { "imageUrl", "sonicLogoUrl", "previewUrl" })
                                           addresses.push_back (p.at (key).get<std::string>());
                                   for (const auto& s : nlohmann::json::parse (samples.toStdString()))
                                       for (const auto* key : { "sampleUrl", "analytics" })
                                           addresses.push_back (s.at (key).get<std::string>());
                                   for (const auto& s : nlohmann::json::parse (fxSamples.toStdString()))
                                       addresses.push_back (s.at ("sampleUrl").get<std::string>());
                               },
                               packageIds,
                               fxPackIds);

    const auto filesBase = standIn.getBaseUrl() + "files/";
    std::set<std::string> served;
    for (const auto& address : addresses)
    {
        int status = 0;
        const auto bytes = download (address, status);
        // Cutting off the base and undoing the escapes turns the address back into a path such as
        // 101/preview.wav, the form that findFile looks up.
        const auto relative = juce::URL::removeEscapeChars (juce::String (address.substr (filesBase.size())));
        const auto* expected = universe.findFile (relative);

        ASSERT_NE (expected, nullptr) << address;
        EXPECT_EQ (status, 200) << address;
        EXPECT_TRUE (bytes == fileContent (expected->file)) << address;
        served.insert (relative.toStdString());
    }

    // Every file has an address except the analytics of the logo, the preview and the FX samples,
    // which the client never asks for.
    for (const auto& file : universe.getFiles())
    {
        const auto path = file.relativePath;
        // For example FX_900/fx_riser.json, logo.json and 101/preview.json meet one condition each
        // and must not have been fetched, while 101/A_chords_1.json meets none of them and must
        // have been.
        const auto unasked = path.endsWith (".json") && (path.startsWith ("FX_") || ! path.containsChar ('/') || path.endsWith ("/preview.json"));
        EXPECT_EQ (served.count (path.toStdString()), unasked ? 0u : 1u) << path;
    }
    // Searching with rfind from position 0 tests for a prefix. Recorded paths have no leading
    // slash, and a header that was not sent reads as an empty string.
    for (const auto& request : standIn.getRequests())
        if (request.path.rfind ("files/", 0) == 0)
        {
            EXPECT_EQ (request.header ("authorization"), "") << "downloads carry no token";
        }
}

TEST (StandInServer, fileFaultsChangeWhatADownloadGets)
{
    TemporaryFolder temp;
    temp.getChildFile ("1").createDirectory();
    const std::string content (10000, 'x');
    temp.getChildFile ("1/a.wav").replaceWithText (content);
    temp.getChildFile ("1/b.wav").replaceWithText ("bbb");
    // Lies one level above the served folder, so its text in an answer would show that a request
    // got out of that folder.
    temp.getChildFile ("secret.txt").replaceWithText ("outside");

    auto options = withAccount();
    options.filesFolder = (temp.getFolder().getFullPathName() + "/1").toStdString();
    StandInServer standIn (options);
    httplib::Client client ("127.0.0.1", standIn.getPort());
    client.set_read_timeout (2, 0); // ends the wait on a stalled body; nothing is asserted about speed

    struct Case
    {
        const char* name;
        std::optional<StandInServer::FileFault> fault;
        int status;
        std::string body;
    };
    // The redirect has to stay last: nothing clears the faults after the loop, and the two
    // requests that follow it depend on this one still being set.
    const Case cases[] = {
        { "served", std::nullopt, 200, content },
        { "not found", StandInServer::FileFault::notFound, 404, "Not found" },
        { "server error", StandInServer::FileFault::serverError, 500, "Server error" },
        { "html page", StandInServer::FileFault::htmlPage, 200, "<!DOCTYPE html>\n<html><body>Temporarily unavailable</body></html>\n" },
        { "redirect", StandInServer::FileFault::redirect, 302, "" },
    };

    for (const auto& c : cases)
    {
        standIn.clearFaults();
        if (c.fault.has_value())
            standIn.setFileFault ("a.wav", *c.fault, "b.wav");

        // The client doesn't follow redirects by default, so the 302 itself comes back here.
        const auto answer = client.Get ("/files/a.wav");
        ASSERT_TRUE (answer) << c.name;
        EXPECT_EQ (answer->status, c.status) << c.name;
        EXPECT_TRUE (answer->body == c.body) << c.name;
    }

    EXPECT_EQ (client.Get ("/files/a.wav")->status, 302);
    EXPECT_EQ (client.Get ("/files/a.wav")->get_header_value ("Location"), standIn.getFileUrl ("b.wav"));

    for (const auto fault : { StandInServer::FileFault::truncated, StandInServer::FileFault::stalled })
    {
        standIn.setFileFault ("a.wav", fault);
        const auto answer = client.Get ("/files/a.wav");
        // Either outcome counts: the client may report a failed request or hand over a short body,
        // as long as it doesn't hold all 10000 bytes.
        EXPECT_FALSE (answer && answer->body.size() == content.size()) << "the whole file never arrives";
    }

    // Four spellings of a path outside the folder: plain dots, escaped dots, an escaped slash, and
    // a doubled slash that leaves an absolute path once /files/ is cut off. They must all be
    // answered like a file that doesn't exist.
    for (const auto* escape : { "/files/../secret.txt", "/files/%2E%2E/secret.txt", "/files/..%2Fsecret.txt", "/files//etc/passwd" })
    {
        const auto answer = client.Get (escape);
        ASSERT_TRUE (answer) << escape;
        EXPECT_EQ (answer->status, 404) << escape;
        EXPECT_EQ (answer->body.find ("outside"), std::string::npos) << escape;
    }
}

TEST (StandInServer, aRefusedFileGetsAnAddressOnAClosedPort)
{
    auto options = withAccount();
    options.catalogue["samples"] = { { { "id", 5 }, { "package", 1 }, { "name", "a.wav" } } };
    StandInServer standIn (options);
    // Keyed by package number and file name, taken from the record above.
    standIn.setFileFault ("1/a.wav", StandInServer::FileFault::refused);

    httplib::Client client ("127.0.0.1", standIn.getPort());
    httplib::Headers headers { { "Authorization", "Bearer " + tokenFor (standIn) } };
    const auto answer = client.Post ("/api/v2/private/assets", headers, "packageIds=1&fxPackIds=", "application/x-www-form-urlencoded");
    ASSERT_TRUE (answer);

    const auto address = nlohmann::json::parse (answer->body).at ("samples").at (0).at ("sampleUrl").get<std::string>();
    // The colon and the slash fence the number in: with port 5432, an address holding :54321/
    // would not match by accident.
    EXPECT_EQ (address.find (":" + std::to_string (standIn.getPort()) + "/"), std::string::npos);

    int status = 0;
    download (address, status);
    // An HTTP error would put its code here. 0 means that no server answered at all, which sets
    // this fault apart from notFound and serverError.
    EXPECT_EQ (status, 0) << "nothing answers";
}

TEST (StandInServer, apiPathsCheckTheirMethodTokenAndForm)
{
    StandInServer standIn (withAccount());
    httplib::Client client ("127.0.0.1", standIn.getPort());
    const httplib::Headers bearer { { "Authorization", "Bearer " + tokenFor (standIn) } };
    const httplib::Headers unknown { { "Authorization", "Bearer not-a-token" } };

    struct Case
    {
        const char* name;
        // Held as a function so that the request goes out in the loop and not while the table is
        // built.
        std::function<httplib::Result()> send;
        int status;
    };
    // The first three cases differ in the token alone: none and an unknown one give 401, a valid
    // one 200. The 404 cases send the valid token, so a missing login can't be what turns them
    // down.
    const Case cases[] = {
        { "private path without token", [&] { return client.Post ("/api/private/log", "", "application/x-www-form-urlencoded"); }, 401 },
        { "private path with an unknown token", [&] { return client.Post ("/api/private/log", unknown, "", "application/x-www-form-urlencoded"); }, 401 },
        { "private path with a token", [&] { return client.Post ("/api/private/log", bearer, "", "application/x-www-form-urlencoded"); }, 200 },
        { "unused path", [&] { return client.Post ("/api/private/assets", bearer, "", "application/x-www-form-urlencoded"); }, 404 },
        { "unknown path", [&] { return client.Post ("/api/nothing", bearer, "", "application/x-www-form-urlencoded"); }, 404 },
        { "GET on an API path", [&] { return client.Get ("/api/latest_version"); }, 405 },
        { "login body that is not JSON", [&] { return client.Post ("/api/login_check", "user=ada", "application/x-www-form-urlencoded"); }, 400 },
        { "audio log without files", [&] { return client.Post ("/api/v2/private/audiolog", bearer, "text=x", "application/x-www-form-urlencoded"); }, 400 },
    };

    for (const auto& c : cases)
    {
        const auto answer = c.send();
        ASSERT_TRUE (answer) << c.name;
        EXPECT_EQ (answer->status, c.status) << c.name;
    }

    standIn.expireAllTokens();
    // The same header got 200 in the table above, so expiry is what has to explain the 401.
    EXPECT_EQ (client.Post ("/api/private/log", bearer, "", "application/x-www-form-urlencoded")->status, 401) << "expired";
}

TEST (StandInServer, faultsApplyAsManyTimesAsAsked)
{
    StandInServer standIn (withAccount());
    standIn.setPathFault ("api/latest_version", { 500, std::nullopt, 2, {}, {} });
    httplib::Client client ("127.0.0.1", standIn.getPort());

    std::vector<int> statuses;
    for (int i = 0; i < 3; ++i)
        statuses.push_back (client.Post ("/api/latest_version", "", "application/x-www-form-urlencoded")->status);

    // The fault was set to apply twice, so the third request gets the normal answer.
    EXPECT_EQ (statuses, (std::vector<int> { 500, 500, 200 }));

    // Answers made by a fault are recorded too: two with it and one without make three.
    const auto recorded = standIn.getRequests ("api/latest_version");
    ASSERT_EQ (recorded.size(), 3u);
    EXPECT_EQ (recorded[2].status, 200);
}

TEST (StandInServer, hostileNamesReplaceEveryFileNameOfTheCatalogue)
{
    nlohmann::json catalogue = StandInServer::emptyCatalogue();
    catalogue["samples"] = { { { "id", 1 }, { "name", "a.wav" } } };
    catalogue["fxSamples"] = { { { "id", 2 }, { "name", "b.wav" } } };
    // Packages name their files under sonicLogo, preview and imageName, while their name is a
    // title and must survive. In samples and fxSamples, name is the file name itself.
    catalogue["packages"] = { { { "id", 3 }, { "sonicLogo", "l.wav" }, { "preview", "p.wav" }, { "imageName", "c.png" }, { "name", "Kept" } } };

    const auto hostile = StandInServer::withFileNames (catalogue, "../../x.wav");

    EXPECT_EQ (hostile["samples"][0]["name"], "../../x.wav");
    EXPECT_EQ (hostile["fxSamples"][0]["name"], "../../x.wav");
    for (const auto* key : { "sonicLogo", "preview", "imageName" })
        EXPECT_EQ (hostile["packages"][0][key], "../../x.wav") << key;
    EXPECT_EQ (hostile["packages"][0]["name"], "Kept");
}

TEST (StandInServer, endsByItselfAfterItsLifetime)
{
    auto options = withAccount();
    // With no lifetime at all the server has to end without being told to. If it didn't,
    // waitUntilStopped would block and the test would hang rather than fail.
    options.maximumLifetime = std::chrono::seconds (0);
    StandInServer standIn (options);

    standIn.waitUntilStopped();
    EXPECT_FALSE (standIn.isRunning());
}

TEST (StandInServer, theGeneratedAccountFileIsPrivateAndAFileThatCannotBeWrittenStopsIt)
{
    TemporaryFolder temp;
    const auto earlierFile = temp.getChildFile ("account.json");
    ASSERT_TRUE (earlierFile.replaceWithText ("earlier"));
    ::chmod (earlierFile.getFullPathName().toRawUTF8(), 0644);
    // The descriptor stays on the file that was opened, even once another file takes over the
    // path. If the server wrote into the old file instead of replacing it, this reader would see
    // the new content.
    const auto earlierReader = ::open (earlierFile.getFullPathName().toRawUTF8(), O_RDONLY); // opened while it was readable
    ASSERT_GE (earlierReader, 0);

    struct Case
    {
        const char* name;
        juce::File accountFile;
        bool written;
    };
    const Case cases[] = {
        { "replacing an earlier file", earlierFile, true },
        { "in a folder that does not exist", temp.getChildFile ("missing").getChildFile ("account.json"), false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::ChildProcess standIn;
        // A lifetime of 0 makes the process end by itself, so the wait below can do without a time
        // limit.
        ASSERT_TRUE (standIn.start (juce::StringArray { MELODRIFT_STANDIN_EXECUTABLE, "--generate-account", c.accountFile.getFullPathName(), "--lifetime", "0" }));
        // Reading comes before waiting: a child whose output fills the pipe would otherwise block
        // and not finish.
        const auto output = standIn.readAllProcessOutput();
        ASSERT_TRUE (standIn.waitForProcessToFinish (-1));

        EXPECT_EQ (standIn.getExitCode() == 0, c.written) << output;
        if (! c.written)
        {
            EXPECT_FALSE (c.accountFile.exists());
            continue;
        }

        // The struct keyword is needed because stat also names the function called on the next
        // line.
        struct stat info {};
        ASSERT_EQ (::stat (c.accountFile.getFullPathName().toRawUTF8(), &info), 0);
        // The mask drops the file type bits. 0600 lets the owner alone read and write; the earlier
        // file had 0644, so its mode must not carry over.
        EXPECT_EQ (info.st_mode & 0777, 0600u);
        const auto accounts = nlohmann::json::parse (c.accountFile.loadFileAsString().toStdString());
        EXPECT_FALSE (accounts.at (0).at ("password").get<std::string>().empty());

        char seen[16] = {};
        // Reads from offset 0 whatever the descriptor's position. 7 is the length of "earlier",
        // and the one byte held back keeps seen terminated.
        EXPECT_EQ (::pread (earlierReader, seen, sizeof (seen) - 1, 0), 7);
        EXPECT_STREQ (seen, "earlier") << "a reader of the earlier file never sees the password";
    }

    ::close (earlierReader);
    // Just account.json may remain, whether the run succeeded or failed.
    EXPECT_EQ (temp.getFolder().getNumberOfChildFiles (juce::File::findFiles), 1) << "no temporary file is left behind";
}
