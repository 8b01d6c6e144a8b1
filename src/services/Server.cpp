/*
 * Sends requests to the HTTP API and hands the parsed replies to callbacks. The public calls go
 * through askServerResponse or askServerMultipartResponse, which lead to runRequest or
 * runMultipart, on the caller's thread or in a std::async task. Both pass their attempt to
 * conclude, which signs in again after a 401, parses the body and reports. Token, mail, password,
 * task list and the count of synchronous calls share one lock, which is not held during a request.
 * A login has to come before requests that need a token, since askAuthentication stores it.
 */
#include "services/Server.h"

#include "services/AddressPolicy.h"
#include "services/DeploymentSettings.h"
#include "tables/JsonNesting.h"
#include "tables/StringHelper.h"

#include <iostream>

#include <sys/utsname.h>

namespace
{
// getApiUrl uses the ApiPoint value as the index, so the order here must match the order of the
// enum; a path inserted in one place alone shifts the ones after it.
const char* const apiPaths[] = {
    "api/login_check",
    "api/private/log",
    "api/private/logExport",
    "api/latest_version",
    "api/private/assets",
    "api/private/push_crashlog",
    "api/private/user_info",
    "api/v2/private/packages",
    "api/v2/private/packages/create",
    "api/v2/private/assets",
    "api/v2/private/audiolog",
};

constexpr int requestTimeoutMs = 30000;
constexpr int uploadTimeoutMs = 120000;

juce::String loginBody (const Server::Fields& fields)
{
    // The juce::var below takes a counted reference to the object and frees it, so there is no
    // delete here.
    auto* object = new juce::DynamicObject();
    for (const auto& [name, value] : fields)
        object->setProperty (name, value);

    return juce::JSON::toString (juce::var (object));
}

juce::String formBody (const Server::Fields& fields)
{
    juce::StringArray pairs;
    // Only values are escaped, so names must be plain. The fields user = a&b and version = 1
    // become user=a%26b&version=1; without the escape the & would start a new field.
    for (const auto& [name, value] : fields)
        pairs.add (name + "=" + juce::URL::addEscapeChars (value, false));

    return pairs.joinIntoString ("&");
}

bool carriesCredentials (const juce::String& headerName)
{
    static const juce::StringArray names { "set-cookie", "cookie", "authorization", "proxy-authorization", "www-authenticate", "proxy-authenticate" };
    // HTTP header names ignore case, so the name is lowered before the comparison, and entries in
    // the list must be lower case.
    return names.contains (headerName.trim().toLowerCase());
}

void writeTrace (const juce::String& address, int status, const juce::StringPairArray& headers)
{
    juce::StringArray pairs;
    for (int i = 0; i < headers.size(); ++i)
    {
        const auto name = headers.getAllKeys()[i];
        pairs.add (name + " = " + (carriesCredentials (name) ? juce::String ("[redacted]") : headers.getAllValues()[i]));
    }

    // The text is built whole and written in one piece, which makes it less likely that the trace
    // of a request on another thread lands in the middle. A status of 0 means that none was
    // received and leaves out both status lines.
    juce::String trace;
    trace << "Server request " << address << "\r\n";
    if (status != 0)
        trace << "Status code: " << status << "\r\n";
    trace << "Response headers: " << "\r\n" << pairs.joinIntoString (", ") << "\r\n";
    if (status != 0 && status != 200)
        trace << "Failed to connect, status code = " << status << "\r\n";

    std::cout << trace << std::flush;
}

/** An "errCode" other than absent, null, 0, "0", "" or false marks a failed answer. */
bool holdsFailureMark (const nlohmann::json& answer)
{
    // A reply that is an array or a plain value has no place for the mark and counts as a success.
    if (! answer.is_object())
        return false;

    const auto code = answer.find ("errCode");
    if (code == answer.end() || code->is_null())
        return false;
    if (code->is_number())
        return code->get<double>() != 0.0;
    if (code->is_string())
        return ! (code->get_ref<const std::string&>().empty() || code->get_ref<const std::string&>() == "0");
    if (code->is_boolean())
        return code->get<bool>();

    // What is left is an array or an object, and even an empty one marks a failure.
    return true;
}

/** The library's message without the text it last read, which may be a piece of a token. */
std::string withoutReadText (const char* message)
{
    const std::string text (message);
    // When the marker is absent, find returns npos and substr keeps the whole message.
    return text.substr (0, text.find ("; last read"));
}

juce::String textOf (const nlohmann::json& answer, const char* key)
{
    // find returns end() for a value that is not an object, so every kind of answer may be passed
    // in; a missing or non-string member gives an empty text.
    const auto member = answer.find (key);
    return member != answer.end() && member->is_string() ? juce::String::fromUTF8 (member->get_ref<const std::string&>().c_str()) : juce::String();
}

template <typename Callback, typename... Args>
void callSafely (const Callback& callback, Args&&... args) noexcept
{
    // An empty callback is allowed here, which is what makes the done and progress arguments
    // optional. Exceptions stop in this function because its callers include noexcept methods,
    // where one that escaped would end the process.
    if (! callback)
        return;

    try
    {
        callback (std::forward<Args> (args)...);
    }
    catch (const std::exception& e)
    {
        std::cerr << "Server request callback failed: " << e.what() << std::endl;
    }
    catch (...)
    {
        std::cerr << "Server request callback failed" << std::endl;
    }
}

Server::ResultCallback reportOk (Server::DoneCallback done)
{
    return [done = std::move (done)] (bool ok, const nlohmann::json&, int) { callSafely (done, ok); };
}
} // namespace

//==============================================================================
struct Server::Outcome
{
    // False when the address was refused or no stream was opened; conclude then skips both the new
    // login and the parsing.
    bool connected = false;
    int status = 0;
    juce::String text;
};

/** Counts a synchronous request for the destructor while it runs on its caller's thread. */
class Server::SynchronousCall
{
public:
    explicit SynchronousCall (Server& serverToUse) : server (serverToUse)
    {
        // Counting under the lock lets the destructor's wait see either the call or its end, with
        // nothing in between.
        const std::scoped_lock guard (server.lock);
        ++server.synchronousCalls;
    }

    ~SynchronousCall()
    {
        // Notified under the lock, so the destructor cannot return before this call has ended.
        const std::scoped_lock guard (server.lock);
        --server.synchronousCalls;
        server.synchronousCallEnded.notify_all();
    }

private:
    Server& server;
};

Server::Server() = default;

Server::~Server()
{
    // A request finishing now may start its second attempt, and a synchronous one may start
    // a task as it ends: wait until neither kind is left.
    for (;;)
    {
        // The list is swapped out under the lock but waited for without it, because running
        // requests need the lock to read the token and to start a second attempt. Example: A gets
        // a 401, signs in and starts B before it ends. The first round waits for A, the second for
        // B, and the third finds the list empty. B may not retry, so the rounds come to an end.
        std::vector<std::future<void>> waiting;
        {
            std::unique_lock guard (lock);
            synchronousCallEnded.wait (guard, [this] { return synchronousCalls == 0; });
            waiting.swap (pendingRequests);
        }

        if (waiting.empty())
            return;

        for (auto& request : waiting)
            if (request.valid())
                request.wait();
    }
}

juce::String Server::getApiUrl (ApiPoint point)
{
    const auto base = DeploymentSettings::current().apiBaseUrl;
    const auto index = static_cast<int32_t> (point);

    // A value outside the table gives the bare base address. Otherwise the path is added without a
    // separator, so the base must end with a slash.
    if (index < 0 || index >= static_cast<int32_t> (std::size (apiPaths)))
        return base;

    return base + apiPaths[index];
}

juce::String Server::getOperatingSystemText()
{
    utsname names {};
    // If uname fails, the release stays empty and the text is just "Linux ".
    const auto release = ::uname (&names) == 0 ? juce::String (names.release) : juce::String();
    return "Linux " + release;
}

//==============================================================================
void Server::askServerResponse (ApiPoint point, Fields fields, ResultCallback callback, bool retryOn401, bool synchronous)
{
    // In the synchronous case the callback has run by the time this returns, so it may refer to
    // the caller's locals. That holds only with retryOn401 false: the second attempt after a 401
    // goes out as a task and would call back after the caller had moved on. The synchronous
    // callers in this class therefore pass false.
    if (synchronous)
    {
        const SynchronousCall call (*this);
        runRequest (point, fields, callback, retryOn401);
    }
    else
        startTask ([this, point, fields = std::move (fields), callback = std::move (callback), retryOn401]
                   { runRequest (point, fields, callback, retryOn401); });
}

void Server::askServerMultipartResponse (ApiPoint point,
                                         const juce::StringPairArray& fields,
                                         const juce::File& audioFile,
                                         const juce::File& mdFile,
                                         ResultCallback callback,
                                         ProgressCallback progress,
                                         bool retryOn401)
{
    // Everything is captured by value because the caller's arguments may be gone before the task
    // reads them.
    startTask ([this, point, fields, audioFile, mdFile, callback = std::move (callback), progress = std::move (progress), retryOn401]
               { runMultipart (point, fields, audioFile, mdFile, callback, progress, retryOn401); });
}

void Server::startTask (std::function<void()> task)
{
    // The future must be kept: one that comes from std::async blocks in its destructor until the
    // task has ended, so dropping it here would turn the request into a synchronous one.
    auto started = std::async (std::launch::async, std::move (task));

    const std::scoped_lock guard (lock);
    // Finished tasks are cleared out at each start, which keeps the list from growing over a long
    // run. Only ready futures are erased, so this does not wait for a request while holding the
    // lock.
    pendingRequests.erase (std::remove_if (pendingRequests.begin(),
                                           pendingRequests.end(),
                                           [] (const auto& request)
                                           { return request.wait_for (std::chrono::seconds (0)) == std::future_status::ready; }),
                           pendingRequests.end());
    pendingRequests.push_back (std::move (started));
}

void Server::runRequest (ApiPoint point, const Fields& fields, const ResultCallback& callback, bool retryOn401) noexcept
{
    // conclude calls both lambdas before it returns, so capturing by reference is enough; sending
    // again copies the arguments into a new task.
    conclude ([&]
              {
                  const auto isLogin = point == ApiPoint::LoginCheck;
                  auto url = juce::URL (getApiUrl (point));

                  // The login goes out as JSON and without a token, other requests as form text
                  // with one. A request without fields gets no body here but is still a POST,
                  // because send sets the method.
                  if (isLogin)
                      url = url.withPOSTData (loginBody (fields));
                  else if (! fields.empty())
                      url = url.withPOSTData (formBody (fields));

                  // The token is read anew for each attempt, so the one sent after a new login
                  // carries the new token.
                  const auto header = isLogin ? juce::String ("Content-Type: application/json")
                                              : "Authorization: Bearer " + juce::String (currentToken());
                  return send (point, url, header, requestTimeoutMs, {}, true);
              },
              [&] { askServerResponse (point, fields, callback, false, false); },
              retryOn401,
              callback);
}

void Server::runMultipart (ApiPoint point,
                           const juce::StringPairArray& fields,
                           const juce::File& audioFile,
                           const juce::File& mdFile,
                           const ResultCallback& callback,
                           const ProgressCallback& progress,
                           bool retryOn401) noexcept
{
    conclude ([&]
              {
                  auto url = juce::URL (getApiUrl (point));
                  for (int i = 0; i < fields.size(); ++i)
                      url = url.withParameter (fields.getAllKeys()[i], fields.getAllValues()[i]);

                  // The files are attached to the URL by reference to the disk, so both must still
                  // exist when a second attempt reads them.
                  url = url.withFileToUpload ("audioFile", audioFile, "audio/wav")
                            .withFileToUpload ("mdFile", mdFile, "text/markdown");

                  // The final false leaves uploads out of the console trace.
                  return send (point, url, "Authorization: Bearer " + juce::String (currentToken()), uploadTimeoutMs, progress, false);
              },
              [&] { askServerMultipartResponse (point, fields, audioFile, mdFile, callback, progress, false); },
              retryOn401,
              callback);
}

void Server::conclude (const std::function<Outcome()>& attempt,
                       const std::function<void()>& sendAgain,
                       bool retryOn401,
                       const ResultCallback& callback) noexcept
{
    auto ok = false;
    nlohmann::json answer;
    auto status = 0;

    try
    {
        const auto outcome = attempt();
        status = outcome.status;

        // The order of the tests matters: loginAgain sends a request of its own and so comes last,
        // after a 401 that may be retried. The second attempt is started with retryOn401 false, so
        // another 401 falls through to the callback with ok false and status 401.
        if (outcome.connected && status == 401 && retryOn401 && loginAgain())
        {
            sendAgain();
            // No callback here: the second attempt now owns the duty to report.
            return;
        }

        // Success needs status 200 and a body. A 204, or a 200 with empty text, reaches the
        // callback with ok false and a null answer.
        if (outcome.connected && status == 200 && outcome.text.isNotEmpty())
            answer = parseServerResponse (outcome.text, ok);
    }
    catch (const std::exception& e)
    {
        std::cerr << "Server request failed: " << e.what() << std::endl;
        ok = false;
        answer = nullptr;
    }
    catch (...)
    {
        std::cerr << "Server request failed" << std::endl;
        ok = false;
        answer = nullptr;
    }

    // The status is passed on even after a failure, so that the callback can tell a 401 from a 0,
    // where no HTTP status came back.
    callSafely (callback, ok, std::move (answer), status);
}

Server::Outcome Server::send (ApiPoint point, const juce::URL& url, const juce::String& header, int timeoutMs, const ProgressCallback& progress, bool trace)
{
    // The address is built from the point again rather than taken from url, so the trace shows no
    // request fields.
    const auto address = getApiUrl (point);
    if (! AddressPolicy::isAllowed (address))
    {
        std::cerr << "Server request refused: the API address must be https (plain http only to this machine)" << std::endl;
        return {};
    }

    auto status = 0;
    juce::StringPairArray headers;
    // inPostData puts the URL's parameters into the body instead of the query string. headers and
    // status are locals that createInputStream fills through these pointers, so they have to live
    // until it returns.
    const auto common = juce::URL::InputStreamOptions (juce::URL::ParameterHandling::inPostData)
                            .withExtraHeaders (header)
                            .withConnectionTimeoutMs (timeoutMs)
                            .withResponseHeaders (&headers)
                            .withStatusCode (&status)
                            .withNumRedirectsToFollow (5)
                            .withHttpRequestCmd ("POST");

    const auto options = ! progress ? common
                                    : common.withProgressCallback ([&progress] (int sent, int total)
                                                                   {
                                                                       callSafely (progress, sent, total);
                                                                       // Returning true keeps the transfer going, even when
                                                                       // the progress callback has thrown.
                                                                       return true;
                                                                   });

    const auto stream = url.createInputStream (options);
    if (stream == nullptr)
        return { false, status, {} };

    if (trace)
        writeTrace (address, status, headers);

    return { true, status, stream->readEntireStreamAsString() };
}

std::string Server::currentToken()
{
    // A copy is returned because a login on another thread may replace the string as soon as the
    // lock is released.
    const std::scoped_lock guard (lock);
    return token;
}

bool Server::loginAgain()
{
    juce::String lastMail, lastPassword;
    {
        // Both values are copied in one locked step so that they belong to the same login. The
        // lock must be free again before askAuthentication, which takes it several times.
        const std::scoped_lock guard (lock);
        lastMail = mail;
        lastPassword = password;
    }

    auto state = LoginState::LoginFailed;
    askAuthentication (lastMail, lastPassword, [&state] (LoginState s) { state = s; });
    return state == LoginState::LoggedIn;
}

//==============================================================================
nlohmann::json Server::parseServerResponse (juce::String text, bool& ok)
{
    // Set first, so that a parse that throws leaves it false.
    ok = false;
    if (text.isEmpty())
        return nullptr;

    try
    {
        auto answer = JsonNesting::parse (text.toStdString());
        // An answer with a failure mark is still returned: {"errCode": "12"} gives ok false
        // together with the parsed object, while {"errCode": 0} gives ok true.
        ok = ! holdsFailureMark (answer);
        return answer;
    }
    catch (const nlohmann::json::parse_error& e)
    {
        // parse_error derives from json::exception, so its handler has to stand first to be
        // reached.
        std::cerr << "JSON parse error: " << withoutReadText (e.what()) << std::endl;
    }
    catch (const nlohmann::json::exception& e)
    {
        std::cerr << "JSON exception: " << withoutReadText (e.what()) << std::endl;
    }
    return nullptr;
}

void Server::appendJsonArrayDump (const nlohmann::json& answer, const char* key, juce::String& out)
{
    if (! answer.is_object())
        return;

    const auto member = answer.find (key);
    // out stays as it was when the member is missing or is no array, while an empty array adds
    // "[]"; a caller can tell the two apart.
    if (member != answer.end() && member->is_array())
        out << juce::String::fromUTF8 (member->dump().c_str());
}

void Server::askAuthentication (juce::String newMail, juce::String newPassword, std::function<void (LoginState)> callback)
{
    // This count covers the callback at the end as well. askServerResponse adds a second one while
    // the request runs, so the count goes 1, 2, 1 and back to 0, and the destructor waits for the
    // whole span.
    const SynchronousCall call (*this);
    auto state = LoginState::LoginFailed;

    // Capturing locals by reference works because the request below is synchronous and is not
    // retried.
    const auto handler = [&] (bool ok, const nlohmann::json& answer, int status)
    {
        if (ok && answer.is_object() && answer.contains ("token"))
        {
            // A token of another type is reported as wrong credentials, and the values of the
            // previous login stay in place.
            if (! answer["token"].is_string())
            {
                state = LoginState::WrongCredentials;
                return;
            }

            // The three values change together, so loginAgain cannot pair the mail of one login
            // with the password of another.
            const std::scoped_lock guard (lock);
            token = answer["token"].get<std::string>();
            mail = newMail;
            password = newPassword;
            state = LoginState::LoggedIn;
            return;
        }

        // An accepted reply without a token ends as LoginFailed; wrong credentials are reported
        // here for status 401 alone.
        state = status == 401 ? LoginState::WrongCredentials : LoginState::LoginFailed;
    };

    // retryOn401 must be false: loginAgain comes through here, and a refused login would otherwise
    // start another one.
    askServerResponse (ApiPoint::LoginCheck, { { "username", newMail }, { "password", newPassword } }, handler, false, true);
    // The handler has released the lock by now, so the callback may call the server again.
    callSafely (callback, state);
}

//==============================================================================
void Server::postLoginLog (juce::String user, DoneCallback done)
{
    askServerResponse (ApiPoint::PrivateLog,
                       { { "user", user }, { "version", programVersion }, { "operatingSystem", getOperatingSystemText() } },
                       reportOk (std::move (done)),
                       true,
                       false);
}

void Server::postExportLog (int packageId, int length, juce::String exportType, int result, DoneCallback done)
{
    // Fields hold text, so the numbers are converted first.
    askServerResponse (ApiPoint::LogExport,
                       { { "version", programVersion },
                         { "operatingSystem", getOperatingSystemText() },
                         { "length", juce::String (length) },
                         { "exportType", exportType },
                         { "packageId", juce::String (packageId) },
                         { "result", juce::String (result) } },
                       reportOk (std::move (done)),
                       true,
                       false);
}

void Server::postCrashLog (juce::String logText, DoneCallback done)
{
    // This request names its fields differently from the two logs above: build_version and
    // os_version instead of version and operatingSystem.
    askServerResponse (ApiPoint::PushCrashLog,
                       { { "build_version", programVersion }, { "os_version", getOperatingSystemText() }, { "log_text", logText } },
                       reportOk (std::move (done)),
                       true,
                       false);
}

void Server::getLatestVersion (std::function<void (juce::String)> callback)
{
    askServerResponse (
        ApiPoint::LatestVersion,
        {},
        [callback = std::move (callback)] (bool ok, const nlohmann::json& answer, int)
        {
            // The callback runs only when the reply holds a text "build"; after a failure the
            // caller hears nothing and must not wait for it.
            if (ok && answer.is_object() && answer.contains ("build") && answer["build"].is_string())
                callSafely (callback, textOf (answer, "build"));
        },
        true,
        false);
}

void Server::askUserInfo (std::function<void (bool, juce::String, juce::String, bool)> callback)
{
    askServerResponse (
        ApiPoint::UserInfo,
        {},
        [callback = std::move (callback)] (bool ok, const nlohmann::json& answer, int)
        {
            // A failed request ends without a call, so the callback's first argument is true
            // whenever it runs.
            if (! ok)
                return;

            // The type is tested before get<bool>, which throws for other types. The text "true"
            // or a missing member therefore gives an ordinary user.
            const auto superUser = answer.is_object() && answer.contains ("isSuperUser") && answer["isSuperUser"].is_boolean()
                                && answer["isSuperUser"].get<bool>();
            callSafely (callback, true, textOf (answer, "firstName"), textOf (answer, "lastName"), superUser);
        },
        true,
        false);
}

void Server::askPackagesInfo (std::function<void (bool, juce::String, juce::String, juce::String, juce::String, juce::String)> callback)
{
    askServerResponse (
        ApiPoint::PackagesV2,
        {},
        [&callback] (bool ok, const nlohmann::json& answer, int)
        {
            juce::String texts[5];
            // The order of the keys is the order of the callback's text arguments, so the two must
            // change together.
            const char* keys[] = { "packages", "samples", "tagCollections", "fxPacks", "fxSamples" };

            if (ok)
                for (int i = 0; i < 5; ++i)
                    appendJsonArrayDump (answer, keys[i], texts[i]);

            // Unlike askUserInfo, this reports failures too, with ok false and five empty texts.
            // It has run before askPackagesInfo returns, which is why the callback may be captured
            // by reference.
            callSafely (callback, ok, texts[0], texts[1], texts[2], texts[3], texts[4]);
        },
        false,
        true);
}

void Server::askPackagesContent (std::function<void (bool, juce::String, juce::String, juce::String)> callback,
                                 std::vector<std::string> packageIds,
                                 std::vector<std::string> fxPackIds)
{
    // Blocks the caller until the reply is in, so it does not belong on a thread that must stay
    // responsive.
    askServerResponse (
        ApiPoint::AssetsV2,
        { { "packageIds", juce::String (StringHelper::implode (packageIds, ";")) },
          { "fxPackIds", juce::String (StringHelper::implode (fxPackIds, ";")) } },
        [&callback] (bool ok, const nlohmann::json& answer, int)
        {
            juce::String texts[3];
            const char* keys[] = { "packages", "samples", "fxSamples" };

            if (ok)
                for (int i = 0; i < 3; ++i)
                    appendJsonArrayDump (answer, keys[i], texts[i]);

            // Each text is a JSON array, or empty if the reply had no such array.
            callSafely (callback, ok, texts[0], texts[1], texts[2]);
        },
        false,
        true);
}

void Server::postAudioLog (const juce::File& wavFile,
                           const juce::File& mdFile,
                           const juce::String& text,
                           int note,
                           int packageId,
                           std::function<void (bool, int)> done,
                           ProgressCallback progress)
{
    juce::StringPairArray fields;
    fields.set ("text", text);
    fields.set ("note", juce::String (note));
    fields.set ("version", programVersion);
    fields.set ("packageId", juce::String (packageId));

    // Returns at once; done runs later on the task's thread. As a retry is allowed, a 401 followed
    // by a successful login uploads both files again from the start, and progress then begins
    // anew.
    askServerMultipartResponse (
        ApiPoint::AudioLogV2,
        fields,
        wavFile,
        mdFile,
        [done = std::move (done)] (bool ok, const nlohmann::json&, int status) { callSafely (done, ok, status); },
        std::move (progress),
        true);
}
