/*
 * Keeps the recent-projects list and the settings file in step. The constructor opens the file,
 * stores the application name and loads the list; from then on the list in memory leads, and each
 * addition writes it back as numbered keys beside a count.
 */
#include "services/AppProperties.h"

#include "services/DirManager.h"

namespace
{
const juce::String recentKey ("recentProjects");
const juce::String recentCountKey ("recentProjectsCount");
} // namespace

juce::PropertiesFile::Options AppProperties::getSettingsOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "Melodrift";
    options.filenameSuffix = ".settings";
    options.folderName = "Melodrift";
    options.osxLibrarySubFolder = "Application Support";
    options.storageFormat = juce::PropertiesFile::storeAsCompressedBinary;
    // The file saves itself three seconds after a change; saveIfNeeded writes at once.
    options.millisecondsBeforeSaving = 3000;
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    options.processLock = nullptr;
    return options;
}

namespace
{
juce::File settingsFile()
{
    const auto options = AppProperties::getSettingsOptions();
    // The full path is given to PropertiesFile, so folderName and osxLibrarySubFolder do not
    // decide where the file lies.
    return DirManager::getInstance().getAppDataRootDirectory().getChildFile (options.applicationName + options.filenameSuffix);
}
} // namespace

AppProperties::AppProperties()
    : properties (std::make_unique<juce::PropertiesFile> (settingsFile(), getSettingsOptions()))
{
    properties->setValue ("appName", "Melodrift");
    properties->saveIfNeeded();
    readRecentProjects();
}

void AppProperties::addRecentProject (juce::URL url)
{
    const auto text = url.toString (false);
    const auto existing = recentProjects.indexOf (text);

    // Index 0 is already in front and needs no change. With A, B, C in the list, adding C gives C,
    // A, B.
    if (existing > 0)
        recentProjects.move (existing, 0);
    else if (existing < 0)
        recentProjects.insert (0, text);

    while (recentProjects.size() > maxRecentProjects)
        recentProjects.remove (recentProjects.size() - 1);

    writeRecentProjects();
}

void AppProperties::readRecentProjects()
{
    const auto count = properties->getIntValue (recentCountKey, 0);

    // A count larger than the entries written would otherwise list empty projects.
    for (int n = 1; n <= count; ++n)
        if (const auto text = properties->getValue (recentKey + juce::String (n)); text.isNotEmpty())
            recentProjects.addIfNotAlreadyThere (text);
}

void AppProperties::writeRecentProjects()
{
    // Keys count from 1, so entry 0 goes to "recentProjects1"; the count tells readRecentProjects
    // where to stop.
    for (int i = 0; i < recentProjects.size(); ++i)
        properties->setValue (recentKey + juce::String (i + 1), recentProjects[i]);

    properties->setValue (recentCountKey, recentProjects.size());
    properties->saveIfNeeded();
}
