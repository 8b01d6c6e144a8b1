#pragma once

#include "services/Server.h"

#include <juce_core/juce_core.h>

#include <functional>

class AppProperties;
class CredentialStore;
struct UserData;

/**
    The login step of the login page: signs in through the server and, when the server accepts,
    does everything that follows a login before it reports: remembers the e-mail address (settings
    key "mail") and the password (credential store entry of that address), posts the login log,
    opens the log file of the run (which may post an earlier crash log) and starts fetching the
    user's profile, which arrives later without being waited for.

    Refused or failed logins change nothing. The password never goes into the settings file or
    the log.

    Thread: checkLogin runs on the caller's thread (the login page's login thread). UserData is
    written on the message thread only: the e-mail address and the profile are posted there.
    @see Server, LogFile, UserData
*/
class LoginServer
{
public:
    /** @param appProperties the settings store; may be null: nothing is remembered then.
        @param server the program's server client; must not be null.
        @param credentials where the password is remembered; may be null: the password is not. */
    LoginServer (AppProperties* appProperties, Server* server, CredentialStore* credentials);
    virtual ~LoginServer() = default;

    /** Runs the whole login on this thread and calls `callback` exactly once, on this thread,
        before returning. `userData` must not be null and must outlive the message loop's handling
        of the posted profile. */
    void checkLogin (juce::String mail, juce::String password, UserData* userData, std::function<void (Server::LoginState)> callback);

private:
    void completeLogin (const juce::String& mail, const juce::String& password, UserData* userData);
    void rememberCredentials (const juce::String& mail, const juce::String& password);
    void fetchProfile (UserData* userData);

    AppProperties* appProperties = nullptr;
    Server* server = nullptr;
    CredentialStore* credentials = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LoginServer)
};
