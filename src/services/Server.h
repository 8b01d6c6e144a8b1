#pragma once

#include <juce_core/juce_core.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <condition_variable>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <string>
#include <vector>

/**
    The program's one client of the maker's REST API.

    Every request is an HTTP POST to the API base URL (DeploymentSettings) followed by the path of
    an ApiPoint. The login sends JSON and receives a bearer token; every other request sends a
    URL-encoded form (or a multipart upload) with "Authorization: Bearer " and the token. A 401
    to a request that allows it leads to one new login with the last good credentials and one
    more attempt. Results arrive as (ok, answer, HTTP status) on the thread that ran the request:
    the caller's for synchronous requests, the request's own task otherwise.

    Addresses other than https (or http to this machine) are never contacted. Standard output
    gets each form request's address, status and response headers, with credential-bearing
    headers redacted; the token, the password and the login body are never written anywhere.

    Thread: any. The task list and the credentials are guarded by a lock; no exception leaves a
    request task, a callback or the destructor. The destructor waits for every request started,
    the synchronous ones running on other threads included, and for their callbacks.
*/
class Server
{
public:
    enum class ApiPoint : int32_t
    {
        LoginCheck = 0,
        PrivateLog = 1,
        LogExport = 2,
        LatestVersion = 3,
        PrivateAssets = 4,
        PushCrashLog = 5,
        UserInfo = 6,
        PackagesV2 = 7,
        PackagesCreateV2 = 8,
        AssetsV2 = 9,
        AudioLogV2 = 10
    };

    enum class LoginState : int32_t
    {
        LoggedIn = 1,
        WrongCredentials = 2,
        LoginFailed = 3
    };

    using Fields = std::map<juce::String, juce::String>;
    using ResultCallback = std::function<void (bool, nlohmann::json, int)>;
    using ProgressCallback = std::function<void (int, int)>;
    using DoneCallback = std::function<void (bool)>;

    Server();
    ~Server();

    //==============================================================================
    /** The API base URL followed by the point's path; the base alone outside 0 to 10. */
    static juce::String getApiUrl (ApiPoint point);

    /** Sends one form request (JSON for LoginCheck): on this thread when synchronous (the
        callback has run on return), else as a task of its own. */
    void askServerResponse (ApiPoint point, Fields fields, ResultCallback callback, bool retryOn401, bool synchronous);

    /** Parses an answer; ok is true for JSON that is not an object holding a non-zero "errCode". */
    static nlohmann::json parseServerResponse (juce::String text, bool& ok);

    /** The login (synchronous): keeps the token and the credentials when it succeeds. */
    void askAuthentication (juce::String mail, juce::String password, std::function<void (LoginState)> callback);

    /** Uploads the fields and two files ("audioFile", "mdFile") as multipart form data, as a task. */
    void askServerMultipartResponse (ApiPoint point,
                                     const juce::StringPairArray& fields,
                                     const juce::File& audioFile,
                                     const juce::File& mdFile,
                                     ResultCallback callback,
                                     ProgressCallback progress,
                                     bool retryOn401);

    /** Appends the compact text of answer[key] when it is an array. */
    static void appendJsonArrayDump (const nlohmann::json& answer, const char* key, juce::String& out);

    //==============================================================================
    /** The endpoint operations. The posts' optional done callback hears whether the server
        accepted the post (on the request's task). */
    void postLoginLog (juce::String user, DoneCallback done = {});
    void postExportLog (int packageId, int length, juce::String exportType, int result, DoneCallback done = {});
    void postCrashLog (juce::String logText, DoneCallback done = {});
    void getLatestVersion (std::function<void (juce::String)> callback);
    void askUserInfo (std::function<void (bool, juce::String, juce::String, bool)> callback);
    void askPackagesInfo (std::function<void (bool, juce::String, juce::String, juce::String, juce::String, juce::String)> callback);
    void askPackagesContent (std::function<void (bool, juce::String, juce::String, juce::String)> callback,
                             std::vector<std::string> packageIds,
                             std::vector<std::string> fxPackIds);
    void postAudioLog (const juce::File& wavFile,
                       const juce::File& mdFile,
                       const juce::String& text,
                       int note,
                       int packageId,
                       std::function<void (bool, int)> done,
                       ProgressCallback progress);

    //==============================================================================
    static constexpr const char* programVersion = "1.4";

    /** "Linux " followed by the kernel's release. */
    static juce::String getOperatingSystemText();

private:
    struct Outcome;
    class SynchronousCall;

    void startTask (std::function<void()> task);
    void runRequest (ApiPoint point, const Fields& fields, const ResultCallback& callback, bool retryOn401) noexcept;
    void runMultipart (ApiPoint point,
                       const juce::StringPairArray& fields,
                       const juce::File& audioFile,
                       const juce::File& mdFile,
                       const ResultCallback& callback,
                       const ProgressCallback& progress,
                       bool retryOn401) noexcept;
    void conclude (const std::function<Outcome()>& attempt,
                   const std::function<void()>& sendAgain,
                   bool retryOn401,
                   const ResultCallback& callback) noexcept;
    Outcome send (ApiPoint point, const juce::URL& url, const juce::String& header, int timeoutMs, const ProgressCallback& progress, bool trace);
    bool loginAgain();
    std::string currentToken();

    std::mutex lock;
    std::condition_variable synchronousCallEnded;
    int synchronousCalls = 0;
    std::vector<std::future<void>> pendingRequests;
    std::string token;
    juce::String mail;
    juce::String password;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Server)
};
