#include "app/VersionCheck.h"

#include "services/DeploymentSettings.h"
#include "services/Server.h"
#include "services/UrlLauncher.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <limits>

namespace
{
bool isBlank (juce::juce_wchar c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

/** Quits as the window's close button does, so that unsaved edits are asked about first; without
    an application object (a test host) the message loop simply stops. */
void quitApplication()
{
    if (auto* application = juce::JUCEApplicationBase::getInstance())
        application->systemRequestedQuit();
    else
        juce::MessageManager::getInstance()->stopDispatchLoop();
}

/** On the request's thread: the offer goes to the message thread with its own copy of the text. */
void offerWhenNewer (juce::String version)
{
    if (VersionCheck::isNewer (version, Server::programVersion))
        juce::MessageManager::callAsync ([version]
            { VersionCheck::offer (version); });
}
} // namespace

void VersionCheck::start (Server& server)
{
    server.getLatestVersion (&offerWhenNewer);
}

bool VersionCheck::isNewer (const juce::String& received, const juce::String& own)
{
    juce::StringArray receivedParts, ownParts;
    receivedParts.addTokens (received, ".", "");
    ownParts.addTokens (own, ".", "");

    for (int i = 0; i < std::max (receivedParts.size(), ownParts.size()); ++i)
    {
        // A part that one of them lacks reads as the empty text, which is 0.
        const auto theirs = readPart (receivedParts[i]);
        const auto ours = readPart (ownParts[i]);

        if (theirs != ours)
            return theirs > ours;
    }

    return false;
}

int VersionCheck::readPart (const juce::String& part)
{
    auto c = part.getCharPointer();

    while (isBlank (*c))
        ++c;

    const auto negative = *c == '-';

    if (*c == '-' || *c == '+')
        ++c;

    const juce::int64 limit = negative ? -static_cast<juce::int64> (std::numeric_limits<int>::min()) : std::numeric_limits<int>::max();
    juce::int64 value = 0;

    for (; *c >= '0' && *c <= '9'; ++c)
        value = std::min (limit, value * 10 + (*c - '0'));

    return static_cast<int> (negative ? -value : value);
}

void VersionCheck::offer (const juce::String& version)
{
    juce::AlertWindow alert ("Update Available",
        "A new version (" + version + ") of Melodrift is available! Would you like to download it now?",
        juce::MessageBoxIconType::WarningIcon);
    alert.addButton ("Download", 1, juce::KeyPress (juce::KeyPress::returnKey));
    alert.addButton ("Later", 0, juce::KeyPress (juce::KeyPress::escapeKey));

    if (alert.runModalLoop() != 1)
        return;

    UrlLauncher::current().open (DeploymentSettings::current().downloadPage);
    quitApplication();
}
