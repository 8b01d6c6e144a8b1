#pragma once

/** What the login page tells its owner: the server accepted the credentials. Called once per
    accepted login, on the message thread.
*/
class LoginPageDelegate
{
public:
    virtual ~LoginPageDelegate() = default;

    virtual void onLogin() = 0;
};
