/*
 * Keeps passwords in a map so that tests can inspect what was stored and make storing fail on
 * demand. One mutex guards both the map and the refusal switch, so calls may come from several
 * threads.
 */
#pragma once

#include "services/CredentialStore.h"

#include <map>
#include <mutex>

/** A credential store that lives in memory only; it can be told to refuse every store. */
class InMemoryCredentialStore : public CredentialStore
{
public:
    bool store (const juce::String& account, const juce::String& password) override
    {
        const std::lock_guard<std::mutex> guard (lock);
        /* A refused store leaves an earlier password for the account untouched. */
        if (refuseStores)
            return false;

        entries[account] = password;
        return true;
    }

    juce::String lookup (const juce::String& account) override
    {
        const std::lock_guard<std::mutex> guard (lock);
        const auto found = entries.find (account);
        /* An unknown account gives an empty string, just as a stored empty password does. */
        return found != entries.end() ? found->second : juce::String();
    }

    /* Returns a copy, which later stores do not change. */
    std::map<juce::String, juce::String> getEntries()
    {
        const std::lock_guard<std::mutex> guard (lock);
        return entries;
    }

    void setRefuseStores (bool refuse)
    {
        const std::lock_guard<std::mutex> guard (lock);
        refuseStores = refuse;
    }

private:
    std::mutex lock;
    std::map<juce::String, juce::String> entries;
    bool refuseStores = false;
};
