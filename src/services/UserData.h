#pragma once

#include <juce_core/juce_core.h>

#include <string>

/**
    The signed-in user's profile, owned by the main component for the whole run and read by the
    pages, the Sound Universe browser and the menu.

    Thread: written and read on the message thread only; LoginServer hands its results there.
*/
struct UserData
{
    std::string email;
    std::string firstName;
    bool isSuperUser = false;
    /** A super-user's Brand and Status selections in the Sound Universe browser, kept for the
        run (never saved) so that the next browser starts from them; written only by the browser.
    */
    juce::StringArray brandFilter{};
    juce::StringArray statusFilter{};
};
