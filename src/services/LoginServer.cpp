/*
 * Runs a login from start to finish: it asks the server and, on success, stores the credentials,
 * posts the login log, opens the run's log file and requests the profile. checkLogin waits for the
 * authentication reply but not for the profile, which comes back on a request thread and is passed
 * on to the message thread.
 */
#include "services/LoginServer.h"

#include "services/AppProperties.h"
#include "services/CredentialStore.h"
#include "services/LogFile.h"
#include "services/UserData.h"

#include <juce_events/juce_events.h>

LoginServer::LoginServer (AppProperties* appPropertiesToUse, Server* serverToUse, CredentialStore* credentialsToUse)
    : appProperties (appPropertiesToUse),
      server (serverToUse),
      credentials (credentialsToUse)
{
    jassert (server != nullptr); // the login needs the program's server client
}

void LoginServer::checkLogin (juce::String mail, juce::String password, UserData* userData, std::function<void (Server::LoginState)> callback)
{
    jassert (userData != nullptr);

    auto state = Server::LoginState::LoginFailed;
    // askAuthentication returns after its callback has run, so state may be captured by reference
    // and is final on the next line.
    server->askAuthentication (mail, password, [&state] (Server::LoginState outcome) { state = outcome; });

    if (state == Server::LoginState::LoggedIn)
        completeLogin (mail, password, userData);

    callback (state);
}

void LoginServer::completeLogin (const juce::String& mail, const juce::String& password, UserData* userData)
{
    rememberCredentials (mail, password);
    // The server holds the new token by now; this request and the profile request below send it
    // along.
    server->postLoginLog (mail);
    LogFile::getInstance (server, LogFileOptions());

    juce::MessageManager::callAsync ([userData, email = mail.toStdString()] { userData->email = email; });
    fetchProfile (userData);
}

void LoginServer::rememberCredentials (const juce::String& mail, const juce::String& password)
{
    if (appProperties == nullptr)
        return;

    appProperties->properties->setValue ("mail", mail);
    if (credentials != nullptr)
        credentials->store (mail, password); // a store that refuses only means the password is asked again
    appProperties->properties->saveIfNeeded();
}

void LoginServer::fetchProfile (UserData* userData)
{
    server->askUserInfo ([userData] (bool ok, juce::String firstName, juce::String, bool isSuperUser)
    {
        if (! ok)
            return;

        // This runs on the request's task thread; name is a copy that the queued call owns.
        juce::MessageManager::callAsync ([userData, name = firstName.toStdString(), isSuperUser]
        {
            userData->firstName = name;
            userData->isSuperUser = isSuperUser;
        });
    });
}
