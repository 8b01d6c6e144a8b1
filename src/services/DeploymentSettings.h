#pragma once

#include <juce_core/juce_core.h>

/**
    Where this installation of the program talks to: the API base URL, the web pages and the
    form addresses. They come from the deployment file beside the executable
    ("Melodrift.deployment.json", written at configure time); tests set them in code.

    Every address must pass AddressPolicy; one that does not is dropped (left empty) with a
    line on standard error. The API base URL always ends with "/".

    Thread: current() and setCurrent() may be called from any thread.
*/
struct DeploymentSettings
{
    juce::String apiBaseUrl;

    juce::String faqPage;
    juce::String termsPage;
    juce::String privacyPage;
    juce::String shortcutsPage;
    juce::String passwordResetPage;
    juce::String downloadPage;
    juce::String codecDownloadPage;

    juce::String addUserForm;
    juce::String feedbackForm;
    juce::String requestForm;

    bool operator== (const DeploymentSettings& other) const;

    //==============================================================================
    /** Reads the JSON object text; missing keys stay empty, refused addresses are dropped. */
    static DeploymentSettings fromJson (const juce::String& jsonText);

    /** The compact JSON object text of every field, as fromJson reads it. */
    juce::String toJson() const;

    /** The same settings with every refused address dropped and the base URL ending with "/". */
    DeploymentSettings sanitised() const;

    static juce::File getFileBesideExecutable();

    //==============================================================================
    /** The settings in force: on first use read from the file beside the executable (all empty
        when it is missing or unreadable), unless setCurrent came first. */
    static DeploymentSettings current();

    /** Puts other settings in force (sanitised). */
    static void setCurrent (const DeploymentSettings& settings);
};
