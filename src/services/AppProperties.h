#pragma once

#include <juce_core/juce_core.h>
#include <juce_data_structures/juce_data_structures.h>

#include <memory>

/**
    The settings store: the settings file "Melodrift.settings" in the application-data folder and
    the list of recently used project files.

    Other parts of the program read and write their own keys ("mail", "fileChooser_" + name)
    through `properties` and call saveIfNeeded() after each group of changes. The password is never
    kept here.

    Thread: the message thread, except "mail", which the login thread writes (the properties file
    guards its values itself). `recentProjects` is touched on the message thread only.
*/
class AppProperties
{
public:
    /** Opens the settings file beside the other files of DirManager's root. */
    AppProperties();

    /** Moves or adds the project's address (without parameters) to the front of the recent list,
        keeps at most maxRecentProjects entries and writes the list to the settings file. */
    void addRecentProject (juce::URL url);

    static constexpr int maxRecentProjects = 10;

    /** How the settings file is named and stored. */
    static juce::PropertiesFile::Options getSettingsOptions();

    //==============================================================================
    std::unique_ptr<juce::PropertiesFile> properties;

    /** URL texts of recently used project files, most recent first, no two equal. */
    juce::StringArray recentProjects;

private:
    void readRecentProjects();
    void writeRecentProjects();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AppProperties)
};
