/*
 * Turns JSON text into the program's addresses and holds the one set in force. A single table
 * pairs JSON keys with member pointers, and comparing, reading, writing and checking all loop over
 * it. Text read by fromJson and settings given to setCurrent both pass through sanitised before
 * they take effect. current loads the file on demand, under the same lock that setCurrent takes.
 */
#include "services/DeploymentSettings.h"

#include "services/AddressPolicy.h"
#include "tables/JsonNesting.h"

#include <nlohmann/json.hpp>

#include <iostream>
#include <mutex>
#include <optional>

namespace
{
using Field = juce::String DeploymentSettings::*;

struct NamedField
{
    const char* key;
    Field field;
};

// A new address field needs a row here: without one, operator== ignores it, the JSON methods skip
// it and sanitised does not check it.
const NamedField namedFields[] = {
    { "apiBaseUrl", &DeploymentSettings::apiBaseUrl },
    { "faqPage", &DeploymentSettings::faqPage },
    { "termsPage", &DeploymentSettings::termsPage },
    { "privacyPage", &DeploymentSettings::privacyPage },
    { "shortcutsPage", &DeploymentSettings::shortcutsPage },
    { "passwordResetPage", &DeploymentSettings::passwordResetPage },
    { "downloadPage", &DeploymentSettings::downloadPage },
    { "codecDownloadPage", &DeploymentSettings::codecDownloadPage },
    { "addUserForm", &DeploymentSettings::addUserForm },
    { "feedbackForm", &DeploymentSettings::feedbackForm },
    { "requestForm", &DeploymentSettings::requestForm },
};

// Held during the first read of the file too, so threads that ask at the same time load it once.
std::mutex currentLock;
std::optional<DeploymentSettings> currentSettings;
} // namespace

bool DeploymentSettings::operator== (const DeploymentSettings& other) const
{
    for (const auto& named : namedFields)
        if (this->*named.field != other.*named.field)
            return false;

    return true;
}

DeploymentSettings DeploymentSettings::fromJson (const juce::String& jsonText)
{
    DeploymentSettings settings;
    const auto json = JsonNesting::parseOrDiscard (jsonText.toStdString());

    // Text such as "[1, 2]" stops here, with every field left empty.
    if (! json.is_object())
    {
        std::cerr << "Deployment settings are not a JSON object; no address is set" << std::endl;
        return settings;
    }

    // A missing key, or a value that is not a string, leaves its own field empty without spoiling
    // the others.
    for (const auto& named : namedFields)
        if (const auto found = json.find (named.key); found != json.end() && found->is_string())
            settings.*named.field = juce::String::fromUTF8 (found->get_ref<const std::string&>().c_str());

    return settings.sanitised();
}

juce::String DeploymentSettings::toJson() const
{
    auto json = nlohmann::json::object();

    for (const auto& named : namedFields)
        json[named.key] = (this->*named.field).toStdString();

    return juce::String::fromUTF8 (json.dump().c_str());
}

DeploymentSettings DeploymentSettings::sanitised() const
{
    auto result = *this;

    for (const auto& named : namedFields)
    {
        auto& address = result.*named.field;
        // An empty address means "not set" and passes without a message.
        if (address.isNotEmpty() && ! AddressPolicy::isAllowed (address))
        {
            std::cerr << "Deployment setting " << named.key << " refused: only https, or http to this machine" << std::endl;
            address = {};
        }
    }

    // Comes after the policy check and skips empty text, so a refused base URL stays empty instead
    // of turning into "/". One ending in "/api" becomes "/api/".
    if (result.apiBaseUrl.isNotEmpty() && ! result.apiBaseUrl.endsWithChar ('/'))
        result.apiBaseUrl << "/";

    return result;
}

juce::File DeploymentSettings::getFileBesideExecutable()
{
    return juce::File::getSpecialLocation (juce::File::currentExecutableFile).getSiblingFile ("Melodrift.deployment.json");
}

DeploymentSettings DeploymentSettings::current()
{
    const std::scoped_lock guard (currentLock);

    // The optional tells "not loaded yet" from "loaded but empty", so a missing file is reported
    // once and not looked for again.
    if (! currentSettings.has_value())
    {
        const auto file = getFileBesideExecutable();
        if (file.existsAsFile())
            currentSettings = fromJson (file.loadFileAsString());
        else
        {
            std::cerr << "No deployment file " << file.getFullPathName() << "; no address is set" << std::endl;
            currentSettings = DeploymentSettings {};
        }
    }

    // Returned as a copy, which a later setCurrent does not alter.
    return *currentSettings;
}

void DeploymentSettings::setCurrent (const DeploymentSettings& settings)
{
    const std::scoped_lock guard (currentLock);
    currentSettings = settings.sanitised();
}
