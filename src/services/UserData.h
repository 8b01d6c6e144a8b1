#pragma once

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
};
