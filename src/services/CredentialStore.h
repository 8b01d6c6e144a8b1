#pragma once

#include <juce_core/juce_core.h>

/**
    Where the login keeps the user's password between runs: one entry per e-mail address, replaced
    at every successful login. The password never goes into the settings file or any other plain
    file; a program without a store simply does not remember it.

    Thread: any; implementations guard themselves.
    @see SecretServiceCredentialStore, LoginServer
*/
class CredentialStore
{
public:
    virtual ~CredentialStore() = default;

    /** Keeps the password for the account, replacing an earlier one.
        @returns false when the store could not keep it. */
    virtual bool store (const juce::String& account, const juce::String& password) = 0;

    /** The password kept for the account, or an empty text when there is none. */
    virtual juce::String lookup (const juce::String& account) = 0;
};
