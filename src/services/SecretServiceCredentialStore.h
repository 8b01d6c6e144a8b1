#pragma once

#include "services/CredentialStore.h"

#include <memory>

/**
    The credential store of the desktop session: the Secret Service over D-Bus (libsecret), one item
    per e-mail address in the default collection, told apart by the attribute "account".

    Thread: any; every call is a synchronous D-Bus round trip, so keep it off the message thread
    where that matters.
*/
class SecretServiceCredentialStore : public CredentialStore
{
public:
    /** The store of the running session, or null when no Secret Service answers. */
    static std::unique_ptr<CredentialStore> connect();

    bool store (const juce::String& account, const juce::String& password) override;
    juce::String lookup (const juce::String& account) override;

private:
    SecretServiceCredentialStore() = default;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SecretServiceCredentialStore)
};
