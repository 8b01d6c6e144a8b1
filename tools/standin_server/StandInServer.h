#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace httplib
{
class Server;
struct Request;
struct Response;
} // namespace httplib

/**
    A stand-in for the maker's REST API and file host, for tests and demo runs: real HTTP on
    127.0.0.1 only, on a port chosen at start, ending by itself after a maximum lifetime.

    It answers the API paths the client uses (JSON login returning a bearer token, bearer-checked
    "/private/" paths, the catalogue, the download addresses, the multipart audio log, the
    version check) and serves the files of a Sound Universe folder laid out as the asset store:
    "<packageId>/<name>", "FX_<fxPackId>/<name>", sonic logos at the top.

    Fault switches change answers per path or per file; every request is recorded with the
    status it got, so tests can assert what went over the wire.

    Thread: every call may come from any thread; handlers run on the server's own threads.
*/
class StandInServer
{
public:
    struct Account
    {
        std::string username;
        std::string password;
        std::string firstName = "Demo";
        std::string lastName = "User";
        bool isSuperUser = false;
    };

    struct Options
    {
        std::vector<Account> accounts;
        /** Folder of the served files, laid out as the asset store; empty serves no file. */
        std::filesystem::path filesFolder;
        /** The object of the five catalogue arrays. */
        nlohmann::json catalogue = emptyCatalogue();
        std::chrono::seconds maximumLifetime { 600 };
        std::string latestBuild = "1.4";

        /** Serves a generated demo Sound Universe: root/"Assets" and root/"catalogue.json". */
        void serveUniverse (const std::filesystem::path& universeRoot);
    };

    /** Changes the answers of one API path. */
    struct PathFault
    {
        /** The status to answer; with 200 and no body the request is served normally (after the delay). */
        int status = 200;
        /** The raw body to answer; a small JSON error object when unset and the status is not 200. */
        std::optional<std::string> body;
        /** How many requests it applies to; negative means every one. */
        int times = -1;
        std::chrono::milliseconds delay { 0 };
        /** Extra response headers. */
        std::map<std::string, std::string> headers;
    };

    enum class FileFault
    {
        notFound,     ///< 404
        serverError,  ///< 500
        htmlPage,     ///< 200 with an HTML page in place of the file
        truncated,    ///< announces the whole length, sends half, closes
        stalled,      ///< sends half, then holds the connection until the server stops
        refused,      ///< its download address points at a closed port
        redirect      ///< 302 to another file of the folder
    };

    struct UploadedFile
    {
        std::string field;
        std::string fileName;
        std::string contentType;
        std::string content;
    };

    struct RecordedRequest
    {
        std::string method;
        std::string path;      ///< without the leading "/" and the query: "api/login_check", "files/1/a.wav"
        std::multimap<std::string, std::string> headers; ///< names in lower case
        std::string body;      ///< raw body as received
        std::map<std::string, std::string> fields; ///< form or multipart text fields, decoded
        std::vector<UploadedFile> files;
        int status = 0;

        std::string header (const std::string& lowerCaseName) const;
    };

    /** Binds 127.0.0.1 on a free port and starts serving; throws std::runtime_error when it cannot. */
    explicit StandInServer (Options options);
    ~StandInServer();

    StandInServer (const StandInServer&) = delete;
    StandInServer& operator= (const StandInServer&) = delete;

    int getPort() const noexcept { return port; }
    /** "http://127.0.0.1:<port>/" */
    std::string getBaseUrl() const;
    /** The address at which a file of the folder is served ("1/a.wav"). */
    std::string getFileUrl (const std::string& relativePath) const;

    bool isRunning() const;
    /** Ends serving at once: held connections and delays are released. */
    void stop();
    /** Blocks until stop() or the maximum lifetime ends serving. */
    void waitUntilStopped();

    //==============================================================================
    void setPathFault (const std::string& apiPath, PathFault fault);
    void setFileFault (const std::string& relativePath, FileFault fault, const std::string& redirectTarget = {});
    void clearFaults();
    /** Every token issued so far is refused from now on. */
    void expireAllTokens();
    void setCatalogue (nlohmann::json catalogue);
    nlohmann::json getCatalogue() const;

    //==============================================================================
    std::vector<RecordedRequest> getRequests() const;
    std::vector<RecordedRequest> getRequests (const std::string& path) const;
    int countRequests (const std::string& path) const;
    /** Blocks until count requests to path have arrived (counted before any delay or answer);
        false when the timeout ends first. */
    bool waitForArrivals (const std::string& path, int count, std::chrono::milliseconds timeout);
    void clearRecord();

    //==============================================================================
    static nlohmann::json emptyCatalogue();
    /** Reads a catalogue file; throws when it cannot be read or is not a JSON object. */
    static nlohmann::json loadCatalogueFile (const std::filesystem::path& file);
    /** A fresh account with a random user name and password. */
    static Account generateAccount();
    /** The catalogue with every file name it holds (samples, FX samples, sonic logo, preview,
        image) replaced by hostileName. */
    static nlohmann::json withFileNames (nlohmann::json catalogue, const std::string& hostileName);

private:
    struct Answer;
    struct FileFaultEntry
    {
        FileFault fault;
        std::string redirectTarget;
    };

    void handle (const httplib::Request& request, httplib::Response& response);
    Answer answerApi (const std::string& path, const RecordedRequest& record);
    Answer answerLogin (const RecordedRequest& record);
    Answer answerAssets (const RecordedRequest& record);
    Answer answerAudioLog (const RecordedRequest& record);
    std::optional<PathFault> takePathFault (const std::string& path);
    Answer answerNormally (const std::string& path, const RecordedRequest& record);
    const Account* accountOfToken (const RecordedRequest& record) const;
    void serveFile (const std::string& relativePath, httplib::Response& response);
    std::string addressOf (const std::string& relativePath) const;
    bool waitWhileRunning (std::chrono::milliseconds duration);
    void record (RecordedRequest request);

    const Options options;
    std::unique_ptr<httplib::Server> http;
    int port = 0;
    int closedPort = 0;

    mutable std::mutex lock;
    std::condition_variable stateChanged;
    bool running = true;
    nlohmann::json catalogue;
    std::map<std::string, std::string> validTokens; ///< token to user name
    std::map<std::string, PathFault> pathFaults;
    std::map<std::string, FileFaultEntry> fileFaults;
    std::vector<RecordedRequest> requests;
    std::map<std::string, int> arrivals;

    std::thread listenThread;
    std::thread lifetimeThread;
};
