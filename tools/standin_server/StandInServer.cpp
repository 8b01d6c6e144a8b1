#include "StandInServer.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
// Gives two digits per byte, so 24 bytes make a 48-character token.
std::string randomHex (size_t numBytes)
{
    std::random_device device;
    static const char digits[] = "0123456789abcdef";
    std::string text;

    for (size_t i = 0; i < numBytes; ++i)
    {
        const auto byte = device() & 0xff;
        text += digits[byte >> 4];
        text += digits[byte & 0xf];
    }
    return text;
}

// Returns -1 for anything but a hex digit, which percentDecoded() uses to recognise a broken
// escape.
int hexValue (char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

/** Percent-decoding only: the client never sends "+" for a space. */
std::string percentDecoded (const std::string& text)
{
    std::string result;

    for (size_t i = 0; i < text.size(); ++i)
    {
        // Both digits must exist and be valid; otherwise the percent sign is copied as it stands.
        // "%2F" gives 2 * 16 + 15 = 47, a slash, while "%G1" stays unchanged.
        if (text[i] == '%' && i + 2 < text.size() && hexValue (text[i + 1]) >= 0 && hexValue (text[i + 2]) >= 0)
        {
            result += static_cast<char> (hexValue (text[i + 1]) * 16 + hexValue (text[i + 2]));
            i += 2;
        }
        else
        {
            result += text[i];
        }
    }
    return result;
}

std::string percentEncoded (const std::string& text)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string result;

    for (const auto c : text)
    {
        // The unsigned byte matters twice: std::isalnum is undefined for negative values, and the
        // shift below must give an index from 0 to 15. A space, 0x20, becomes "%20".
        const auto byte = static_cast<unsigned char> (c);
        if (std::isalnum (byte) || std::string ("-._~").find (c) != std::string::npos)
            result += c;
        else
            result += { '%', digits[byte >> 4], digits[byte & 0xf] };
    }
    return result;
}

// Splits at "&" and "=" before decoding, so an encoded separator inside a value survives.
// "a=1&b&a=2" gives a = "2", since the last duplicate wins, and b = "".
std::map<std::string, std::string> formFields (const std::string& body)
{
    std::map<std::string, std::string> fields;
    std::stringstream pairs (body);

    for (std::string pair; std::getline (pairs, pair, '&');)
        if (! pair.empty())
        {
            const auto equals = pair.find ('=');
            fields[percentDecoded (pair.substr (0, equals))] = equals == std::string::npos ? "" : percentDecoded (pair.substr (equals + 1));
        }

    return fields;
}

// Skips empty pieces, so "101;;102;" gives just 101 and 102, and an empty text gives no ids.
std::vector<std::string> splitIds (const std::string& text)
{
    std::vector<std::string> ids;
    std::stringstream pieces (text);

    for (std::string piece; std::getline (pieces, piece, ';');)
        if (! piece.empty())
            ids.push_back (piece);

    return ids;
}

/** An id of the catalogue as the client sends it back: integers in decimal, texts as they are. */
std::string idText (const nlohmann::json& value)
{
    if (value.is_number_integer())
        return std::to_string (value.get<long long>());
    if (value.is_string())
        return value.get<std::string>();
    return value.dump();
}

// A missing member and one that is not a string both read as empty, so callers need no type checks
// of their own.
std::string textMember (const nlohmann::json& element, const char* key)
{
    const auto found = element.find (key);
    return found != element.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// Returns a copy, or an empty array when the key is absent or holds another type, so callers can
// loop over the result without checking.
nlohmann::json arrayMember (const nlohmann::json& catalogue, const char* key)
{
    const auto found = catalogue.find (key);
    return found != catalogue.end() && found->is_array() ? *found : nlohmann::json::array();
}

std::string withExtension (const std::string& name, const std::string& extension)
{
    const auto dot = name.find_last_of ('.');
    const auto slash = name.find_last_of ('/');
    // A dot counts only after the last slash: "101/kick.wav" becomes "101/kick.json", but
    // "a.b/kick" has no extension to replace and becomes "a.b/kick.json".
    const auto stemEnd = (dot == std::string::npos || (slash != std::string::npos && dot < slash)) ? name.size() : dot;
    return name.substr (0, stemEnd) + "." + extension;
}

std::string contentTypeOf (const std::filesystem::path& file)
{
    static const std::map<std::string, std::string> types {
        { ".wav", "audio/wav" }, { ".flac", "audio/flac" }, { ".ogg", "audio/ogg" }, { ".mp3", "audio/mpeg" },
        { ".aif", "audio/aiff" }, { ".aiff", "audio/aiff" }, { ".json", "application/json" },
        { ".png", "image/png" }, { ".jpg", "image/jpeg" }, { ".jpeg", "image/jpeg" }, { ".gif", "image/gif" },
    };
    auto extension = file.extension().string();
    // Lower-casing lets ".WAV" find the same entry as ".wav".
    std::transform (extension.begin(), extension.end(), extension.begin(), [] (unsigned char c) { return std::tolower (c); });
    const auto found = types.find (extension);
    return found != types.end() ? found->second : "application/octet-stream";
}

// Null means the file could not be opened; an empty file gives an empty string, so callers can
// tell the two apart.
std::optional<std::string> readFile (const std::filesystem::path& file)
{
    std::ifstream stream (file, std::ios::binary);
    if (! stream)
        return std::nullopt;

    std::ostringstream content;
    content << stream.rdbuf();
    return content.str();
}

/** A port on 127.0.0.1 that nothing listens on (bound, then released). */
int findClosedPort()
{
    const auto fd = ::socket (AF_INET, SOCK_STREAM, 0);
    // The zeroed address leaves the port at 0, which asks the system to pick a free one;
    // getsockname() then reads back which it chose. If any step fails, the result is port 1.
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
    socklen_t length = sizeof (address);
    auto found = 1;

    if (fd >= 0 && ::bind (fd, reinterpret_cast<sockaddr*> (&address), sizeof (address)) == 0
        && ::getsockname (fd, reinterpret_cast<sockaddr*> (&address), &length) == 0)
        found = ntohs (address.sin_port);

    if (fd >= 0)
        ::close (fd);

    return found;
}

nlohmann::json okAnswer() { return { { "status", "ok" } }; }
} // namespace

//==============================================================================
struct StandInServer::Answer
{
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    std::map<std::string, std::string> headers;

    static Answer json (int status, const nlohmann::json& value) { return { status, value.dump(), "application/json", {} }; }
    // Repeats the HTTP status as "code" in the body, beside the message.
    static Answer error (int status, const std::string& message) { return json (status, { { "code", status }, { "message", message } }); }
};

// Expects "Assets" and "catalogue.json" directly under the root, and throws when the catalogue
// cannot be read, is not valid JSON or is not an object.
void StandInServer::Options::serveUniverse (const std::filesystem::path& universeRoot)
{
    filesFolder = universeRoot / "Assets";
    catalogue = loadCatalogueFile (universeRoot / "catalogue.json");
}

// The name must be given in lower case, because handle() stores header names that way. An absent
// header reads as empty.
std::string StandInServer::RecordedRequest::header (const std::string& lowerCaseName) const
{
    const auto found = headers.find (lowerCaseName);
    return found != headers.end() ? found->second : std::string();
}

//==============================================================================
StandInServer::StandInServer (Options opts)
    : options (std::move (opts))
    , http (std::make_unique<httplib::Server>())
    , closedPort (findClosedPort())
    , catalogue (options.catalogue)
{
    // An idle kept-alive connection holds a worker for about a second at most, which also keeps
    // stopping quick.
    http->set_keep_alive_timeout (1);
    http->set_payload_max_length (256 * 1024 * 1024);

    const auto handler = [this] (const httplib::Request& request, httplib::Response& response) { handle (request, response); };
    // Both patterns match every path, so routing and the answers for unknown paths stay in
    // handle().
    http->Get (".*", handler);
    http->Post (".*", handler);

    // Binding here, not in the listening thread, means the port is known when the constructor
    // returns and a failure can be thrown to the caller.
    port = http->bind_to_any_port ("127.0.0.1");
    if (port <= 0)
        throw std::runtime_error ("The stand-in server cannot bind 127.0.0.1");

    listenThread = std::thread ([this]
    {
        // Blocks until the server is stopped. Whatever ended it, the lines below clear the flag
        // and wake the waiting threads, including the constructor's loop if listening fails at
        // once.
        http->listen_after_bind();
        const std::scoped_lock guard (lock);
        running = false;
        stateChanged.notify_all();
    });

    // httplib's stop() does nothing before the loop runs: wait for it, so stop() always ends it.
    while (! http->is_running() && isRunning())
        std::this_thread::sleep_for (std::chrono::milliseconds (1));

    lifetimeThread = std::thread ([this]
    {
        // True means the whole lifetime passed without a stop. Ending the HTTP server then makes
        // the listening thread clear the running flag.
        if (waitWhileRunning (options.maximumLifetime))
            http->stop();
    });
}

StandInServer::~StandInServer()
{
    stop();
}

std::string StandInServer::getBaseUrl() const
{
    return "http://127.0.0.1:" + std::to_string (port) + "/";
}

std::string StandInServer::getFileUrl (const std::string& relativePath) const
{
    std::string encoded;
    std::stringstream segments (relativePath);

    // Encodes each segment by itself so the slashes between them stay: "101/my kick.wav" becomes
    // "101/my%20kick.wav". A single leading slash is dropped.
    for (std::string segment; std::getline (segments, segment, '/');)
        encoded += (encoded.empty() ? "" : "/") + percentEncoded (segment);

    return getBaseUrl() + "files/" + encoded;
}

bool StandInServer::isRunning() const
{
    const std::scoped_lock guard (lock);
    return running;
}

// Can be called repeatedly, as the destructor does after an explicit stop: threads already joined
// are skipped, and a thread never joins itself.
void StandInServer::stop()
{
    {
        // Clearing the flag first wakes delayed and stalled answers, which would otherwise hold
        // their workers while the server shuts down. The block ends before the joins because the
        // listening thread takes this lock on its way out; holding it would deadlock.
        const std::scoped_lock guard (lock);
        running = false;
        stateChanged.notify_all();
    }
    http->stop();

    for (auto* thread : { &listenThread, &lifetimeThread })
        if (thread->joinable() && thread->get_id() != std::this_thread::get_id())
            thread->join();
}

void StandInServer::waitUntilStopped()
{
    std::unique_lock guard (lock);
    // The condition is tested before sleeping, so this returns at once when the server has already
    // stopped.
    stateChanged.wait (guard, [this] { return ! running; });
}

// Sleeps for the duration but gives up when the server stops. Returns true when the full time
// passed with the server still running, false when it was cut short.
bool StandInServer::waitWhileRunning (std::chrono::milliseconds duration)
{
    std::unique_lock guard (lock);
    return ! stateChanged.wait_for (guard, duration, [this] { return ! running; });
}

//==============================================================================
void StandInServer::setPathFault (const std::string& apiPath, PathFault fault)
{
    const std::scoped_lock guard (lock);
    // The key is the path as handle() derives it, without leading slash or query, such as
    // "api/login_check". A second fault for the same path replaces the first, including its
    // remaining count.
    pathFaults[apiPath] = std::move (fault);
}

void StandInServer::setFileFault (const std::string& relativePath, FileFault fault, const std::string& redirectTarget)
{
    const std::scoped_lock guard (lock);
    // The key is the path below "files/", such as "101/kick.wav". The target is used only by the
    // redirect fault and is relative to the same folder.
    fileFaults[relativePath] = { fault, redirectTarget };
}

void StandInServer::clearFaults()
{
    const std::scoped_lock guard (lock);
    pathFaults.clear();
    fileFaults.clear();
}

// Accounts are untouched, so private calls get 401 until the client logs in again.
void StandInServer::expireAllTokens()
{
    const std::scoped_lock guard (lock);
    validTokens.clear();
}

void StandInServer::setCatalogue (nlohmann::json newCatalogue)
{
    const std::scoped_lock guard (lock);
    catalogue = std::move (newCatalogue);
}

// Returns a copy, so an answer being built keeps a consistent catalogue even if setCatalogue()
// replaces it meanwhile.
nlohmann::json StandInServer::getCatalogue() const
{
    const std::scoped_lock guard (lock);
    return catalogue;
}

// Holds requests whose answer has been decided; one still waiting out a delay shows up in
// waitForArrivals() but not here.
std::vector<StandInServer::RecordedRequest> StandInServer::getRequests() const
{
    const std::scoped_lock guard (lock);
    return requests;
}

std::vector<StandInServer::RecordedRequest> StandInServer::getRequests (const std::string& path) const
{
    auto all = getRequests();
    all.erase (std::remove_if (all.begin(), all.end(), [&] (const auto& r) { return r.path != path; }), all.end());
    return all;
}

int StandInServer::countRequests (const std::string& path) const
{
    return static_cast<int> (getRequests (path).size());
}

// Counts arrivals since the last clearRecord(), before they are answered, so a test can act while
// a delayed request is still pending. Returns false when the timeout passes first; a stop does not
// end the wait early.
bool StandInServer::waitForArrivals (const std::string& path, int count, std::chrono::milliseconds timeout)
{
    std::unique_lock guard (lock);
    return stateChanged.wait_for (guard, timeout, [&] { return arrivals[path] >= count; });
}

// Resets both records together. A request in progress at that moment is still appended when its
// answer is decided, though its arrival is no longer counted.
void StandInServer::clearRecord()
{
    const std::scoped_lock guard (lock);
    requests.clear();
    arrivals.clear();
}

void StandInServer::record (RecordedRequest request)
{
    const std::scoped_lock guard (lock);
    requests.push_back (std::move (request));
}

//==============================================================================
nlohmann::json StandInServer::emptyCatalogue()
{
    return { { "packages", nlohmann::json::array() },
             { "samples", nlohmann::json::array() },
             { "tagCollections", nlohmann::json::array() },
             { "fxPacks", nlohmann::json::array() },
             { "fxSamples", nlohmann::json::array() } };
}

nlohmann::json StandInServer::loadCatalogueFile (const std::filesystem::path& file)
{
    const auto text = readFile (file);
    if (! text.has_value())
        throw std::runtime_error ("Cannot read the catalogue " + file.string());

    // Malformed JSON throws the parser's own exception, not the runtime_error used for the two
    // other failures.
    auto json = nlohmann::json::parse (*text);
    if (! json.is_object())
        throw std::runtime_error ("The catalogue " + file.string() + " is not a JSON object");

    return json;
}

// Draws fresh random credentials on each call: 8 hex digits in the user name and 24 in the
// password. The account must still be put in the options for a login to succeed.
StandInServer::Account StandInServer::generateAccount()
{
    Account account;
    account.username = "demo-" + randomHex (4) + "@example.invalid";
    account.password = randomHex (12);
    return account;
}

// Works on its own copy and returns it. Only keys an element already has are overwritten, so
// entries without a logo or image stay without one.
nlohmann::json StandInServer::withFileNames (nlohmann::json changed, const std::string& hostileName)
{
    const auto rename = [&] (const char* arrayKey, std::initializer_list<const char*> keys)
    {
        if (auto found = changed.find (arrayKey); found != changed.end() && found->is_array())
            for (auto& element : *found)
                for (const auto* key : keys)
                    if (element.is_object() && element.contains (key))
                        element[key] = hostileName;
    };

    rename ("samples", { "name" });
    rename ("fxSamples", { "name" });
    rename ("packages", { "sonicLogo", "preview", "imageName" });
    return changed;
}

//==============================================================================
void StandInServer::handle (const httplib::Request& request, httplib::Response& response)
{
    RecordedRequest entry;
    entry.method = request.method;
    // The query is cut off before decoding, so an encoded question mark stays in the path.
    // "/api/login_check?x=1" becomes "api/login_check".
    entry.path = percentDecoded (request.target.substr (0, request.target.find ('?')));
    entry.path.erase (0, entry.path.find_first_not_of ('/'));
    entry.body = request.body;

    {
        // Counted before parsing and answering, since waitForArrivals() must see requests that a
        // fault is about to delay.
        const std::scoped_lock guard (lock);
        ++arrivals[entry.path];
        stateChanged.notify_all();
    }

    for (const auto& [name, value] : request.headers)
    {
        auto lower = name;
        std::transform (lower.begin(), lower.end(), lower.begin(), [] (unsigned char c) { return std::tolower (c); });
        entry.headers.emplace (lower, value);
    }

    if (request.is_multipart_form_data())
    {
        // A part without a file name is a plain form field; one with a file name is kept as an
        // upload along with its content type.
        for (const auto& [field, part] : request.files)
            if (part.filename.empty())
                entry.fields[field] = part.content;
            else
                entry.files.push_back ({ field, part.filename, part.content_type, part.content });
    }
    else if (entry.header ("content-type").rfind ("application/x-www-form-urlencoded", 0) == 0)
    {
        // Matching only the start of the content type accepts a charset parameter after it.
        entry.fields = formFields (request.body);
    }

    // Downloads bypass tokens and path faults; they have file faults instead. Anything else must
    // be a POST, or the answer is 405.
    if (entry.path.rfind ("files/", 0) == 0 && request.method == "GET")
    {
        serveFile (entry.path.substr (6), response);
    }
    else
    {
        const auto answer = request.method == "POST" ? answerApi (entry.path, entry)
                                                     : Answer::error (405, "Method not allowed");
        response.status = answer.status;
        response.set_content (answer.body, answer.contentType);
        for (const auto& [name, value] : answer.headers)
            response.set_header (name, value);
    }

    entry.status = response.status;
    // Runs before httplib sends the response, so a client that has its answer can already be found
    // in the record.
    record (std::move (entry));
}

// Uses up one application of the fault. A positive count falls with each request, so times = 2
// affects two requests and then stops at 0; a negative count is left alone and never runs out.
std::optional<StandInServer::PathFault> StandInServer::takePathFault (const std::string& path)
{
    const std::scoped_lock guard (lock);
    const auto found = pathFaults.find (path);
    if (found == pathFaults.end() || found->second.times == 0)
        return std::nullopt;

    if (found->second.times > 0)
        --found->second.times;

    return found->second;
}

// A fault is taken before the token check, so it also strikes requests that would otherwise get
// 401.
StandInServer::Answer StandInServer::answerApi (const std::string& path, const RecordedRequest& entry)
{
    const auto fault = takePathFault (path);
    if (! fault.has_value())
        return answerNormally (path, entry);

    // The wait ends early when the server stops; the client then gets 503 and the rest of the
    // fault is skipped.
    if (fault->delay.count() > 0 && ! waitWhileRunning (fault->delay))
        return Answer::error (503, "Stopping");

    // A forced body wins and is sent with the fault's status; without one, any status but 200
    // gives an error body. A fault that only delays or adds headers still yields the normal
    // answer.
    auto answer = fault->body.has_value()  ? Answer { fault->status, *fault->body, "application/json", {} }
                  : fault->status != 200 ? Answer::error (fault->status, "Forced failure")
                                         : answerNormally (path, entry);
    answer.headers = fault->headers;
    return answer;
}

StandInServer::Answer StandInServer::answerNormally (const std::string& path, const RecordedRequest& entry)
{
    if (path == "api/login_check")
        return answerLogin (entry);

    if (path == "api/latest_version")
        return Answer::json (200, { { "build", options.latestBuild } });

    // Login and version are answered above because a client needs no token for them. From here a
    // path containing "/private/" needs one, so an unknown private path without a token gives 401,
    // not 404.
    if (path.find ("/private/") != std::string::npos && accountOfToken (entry) == nullptr)
        return Answer::error (401, "Invalid or expired token.");

    if (path == "api/private/log" || path == "api/private/logExport" || path == "api/private/push_crashlog")
        return Answer::json (200, okAnswer());

    if (path == "api/private/user_info")
        if (const auto* account = accountOfToken (entry))
            return Answer::json (200, { { "firstName", account->firstName }, { "lastName", account->lastName }, { "isSuperUser", account->isSuperUser } });

    if (path == "api/v2/private/packages")
        return Answer::json (200, getCatalogue());

    if (path == "api/v2/private/assets")
        return answerAssets (entry);

    if (path == "api/v2/private/audiolog")
        return answerAudioLog (entry);

    return Answer::error (404, "Not found");
}

StandInServer::Answer StandInServer::answerLogin (const RecordedRequest& entry)
{
    // With exceptions off, malformed JSON gives a discarded value that is not an object, so it
    // takes the same 400 as a wrong type.
    const auto body = nlohmann::json::parse (entry.body, nullptr, false);
    if (! body.is_object())
        return Answer::error (400, "The body must be a JSON object.");

    const auto username = textMember (body, "username");
    const auto password = textMember (body, "password");

    // An empty user name never matches, even if an account has one. Each login adds a token and
    // leaves earlier ones valid, so one account can hold several sessions.
    for (const auto& account : options.accounts)
        if (! username.empty() && account.username == username && account.password == password)
        {
            const auto token = randomHex (24);
            const std::scoped_lock guard (lock);
            validTokens[token] = account.username;
            return Answer::json (200, { { "token", token } });
        }

    return Answer::error (401, "Invalid credentials.");
}

// Returns null when the header lacks the exact prefix "Bearer ", the token is unknown or expired,
// or its account is gone. The pointer refers into options.accounts.
const StandInServer::Account* StandInServer::accountOfToken (const RecordedRequest& entry) const
{
    const std::string prefix ("Bearer ");
    const auto authorization = entry.header ("authorization");
    if (authorization.rfind (prefix, 0) != 0)
        return nullptr;

    const std::scoped_lock guard (lock);
    const auto found = validTokens.find (authorization.substr (prefix.size()));
    if (found == validTokens.end())
        return nullptr;

    for (const auto& account : options.accounts)
        if (account.username == found->second)
            return &account;

    return nullptr;
}

// Ids are compared as text, so a catalogue id of 101 matches "101" in the form field. Ids the
// catalogue lacks are left out of the answer without an error.
StandInServer::Answer StandInServer::answerAssets (const RecordedRequest& entry)
{
    const auto field = [&] (const char* name)
    {
        const auto found = entry.fields.find (name);
        const auto ids = splitIds (found != entry.fields.end() ? found->second : std::string());
        return std::set<std::string> (ids.begin(), ids.end());
    };
    const auto packageIds = field ("packageIds");
    const auto fxPackIds = field ("fxPackIds");
    const auto current = getCatalogue();

    auto packages = nlohmann::json::array();
    // The object test comes first because value() throws on any other JSON type.
    for (const auto& package : arrayMember (current, "packages"))
        if (package.is_object() && packageIds.count (idText (package.value ("id", nlohmann::json()))) > 0)
        {
            const auto folder = idText (package["id"]) + "/";
            packages.push_back ({ { "id", package["id"] },
                                  { "imageUrl", addressOf (folder + textMember (package, "imageName")) },
                                  { "sonicLogoUrl", addressOf (textMember (package, "sonicLogo")) },
                                  { "previewUrl", addressOf (folder + textMember (package, "preview")) } });
        }

    auto samples = nlohmann::json::array();
    for (const auto& sample : arrayMember (current, "samples"))
        if (sample.is_object() && packageIds.count (idText (sample.value ("package", nlohmann::json()))) > 0)
        {
            // A sample's analytics lie beside its audio under the same stem: "101/kick.wav" goes
            // with "101/kick.json".
            const auto file = idText (sample["package"]) + "/" + textMember (sample, "name");
            samples.push_back ({ { "id", sample.value ("id", nlohmann::json()) },
                                 { "sampleUrl", addressOf (file) },
                                 { "analytics", addressOf (withExtension (file, "json")) } });
        }

    auto fxSamples = nlohmann::json::array();
    for (const auto& sample : arrayMember (current, "fxSamples"))
        if (sample.is_object() && fxPackIds.count (idText (sample.value ("fxPack", nlohmann::json()))) > 0)
            fxSamples.push_back ({ { "id", sample.value ("id", nlohmann::json()) },
                                   { "sampleUrl", addressOf ("FX_" + idText (sample["fxPack"]) + "/" + textMember (sample, "name")) } });

    return Answer::json (200, { { "packages", packages }, { "samples", samples }, { "fxSamples", fxSamples } });
}

// Checks only that both uploads came with a file name under the expected fields; their content
// stays in the request record for tests to inspect.
StandInServer::Answer StandInServer::answerAudioLog (const RecordedRequest& entry)
{
    const auto hasFile = [&] (const char* field)
    {
        return std::any_of (entry.files.begin(), entry.files.end(), [&] (const auto& file) { return file.field == field; });
    };

    if (! hasFile ("audioFile") || ! hasFile ("mdFile"))
        return Answer::error (400, "audioFile and mdFile are required.");

    return Answer::json (200, okAnswer());
}

std::string StandInServer::addressOf (const std::string& relativePath) const
{
    // A path ending in a slash means the catalogue had no file name, as in "101/" plus nothing;
    // the client then gets an empty address.
    if (relativePath.empty() || relativePath.back() == '/')
        return {};

    {
        const std::scoped_lock guard (lock);
        const auto found = fileFaults.find (relativePath);
        // This fault works through the address: it points at a port without a listener, so the
        // connection fails before any HTTP. It must be set before the client asks for its assets.
        if (found != fileFaults.end() && found->second.fault == FileFault::refused)
            return "http://127.0.0.1:" + std::to_string (closedPort) + "/files/" + relativePath;
    }

    return getFileUrl (relativePath);
}

void StandInServer::serveFile (const std::string& relativePath, httplib::Response& response)
{
    // Normalising resolves inner steps first: "a/../b" becomes "b" and is served, while
    // "a/../../b" becomes "../b" and is refused for leaving the folder.
    const auto normal = std::filesystem::path (relativePath).lexically_normal();
    const auto escapes = normal.empty() || normal.is_absolute() || *normal.begin() == "..";

    std::optional<FileFaultEntry> fault;
    {
        // The entry is copied so the lock is not held while the file is read.
        const std::scoped_lock guard (lock);
        if (const auto found = fileFaults.find (relativePath); found != fileFaults.end())
            fault = found->second;
    }

    const auto content = (escapes || options.filesFolder.empty()) ? std::nullopt : readFile (options.filesFolder / normal);

    // Comes before the content check, so a redirect works for a path that has no file.
    if (fault.has_value() && fault->fault == FileFault::redirect)
    {
        response.set_redirect (getFileUrl (fault->redirectTarget));
        return;
    }

    // Precedes the remaining faults, so they show only for files that exist; a missing one gives
    // 404 whatever its fault.
    if (! content.has_value() || (fault.has_value() && fault->fault == FileFault::notFound))
    {
        response.status = 404;
        response.set_content ("Not found", "text/plain");
        return;
    }

    if (fault.has_value() && fault->fault == FileFault::serverError)
    {
        response.status = 500;
        response.set_content ("Server error", "text/plain");
        return;
    }

    if (fault.has_value() && fault->fault == FileFault::htmlPage)
    {
        // The status is not set to an error, so the client receives a web page where it expected
        // audio.
        response.set_content ("<!DOCTYPE html>\n<html><body>Temporarily unavailable</body></html>\n", "text/html");
        return;
    }

    const auto type = contentTypeOf (normal);
    const auto holdsBack = fault.has_value() && (fault->fault == FileFault::truncated || fault->fault == FileFault::stalled);

    if (! holdsBack)
    {
        response.set_content (*content, type);
        return;
    }

    // Announces the whole length, sends half, then either closes or holds the connection.
    const auto stalls = fault->fault == FileFault::stalled;
    // The provider runs after this method has returned, so it needs shared ownership of the bytes.
    auto shared = std::make_shared<std::string> (*content);
    response.set_content_provider (shared->size(), type, [this, shared, stalls] (size_t offset, size_t, httplib::DataSink& sink)
    {
        const auto half = shared->size() / 2;
        // For 1001 bytes, half is 500: the first call writes bytes 0 to 499 and the next arrives
        // with offset 500 and falls through.
        if (offset < half)
            return sink.write (shared->data() + offset, half - offset);

        // Keeps the connection open without data until the server stops or the lifetime passes,
        // occupying one worker meanwhile.
        if (stalls)
            waitWhileRunning (options.maximumLifetime);

        // Tells httplib to abandon the response, leaving the client short of the announced length.
        return false;
    });
}
