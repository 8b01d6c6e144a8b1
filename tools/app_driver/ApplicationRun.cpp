/*
 * Lays out a folder for one run and starts the program from it. The constructor empties the folder
 * and puts the program and its deployment file side by side; start then builds the command and
 * environment around those paths, and launch keeps the resulting process for getProcess. The
 * readers at the end look at what the program left under the data folder.
 */
#include "ApplicationRun.h"

#include "DemoUniverse.h"
#include "PrivateDisplay.h"

#include "services/AppProperties.h"

#include <stdexcept>

#include <unistd.h>

ApplicationRun::ApplicationRun (const juce::File& runFolder, const juce::File& programFile, const std::string& apiBaseUrl)
    : folder (runFolder)
    , executable (runFolder.getChildFile ("app").getChildFile (programFile.getFileName()))
{
    // Nothing of an earlier run in the same folder may survive, and the subfolders must exist
    // before the program is placed.
    folder.deleteRecursively();

    for (const auto* child : { "app", "data", "home", "tmp" })
        folder.getChildFile (child).createDirectory();

    // A link is a separate name of the same file: the program finds its deployment file beside it.
    if (::link (programFile.getFullPathName().toRawUTF8(), executable.getFullPathName().toRawUTF8()) != 0 && !(programFile.copyFileTo (executable) && executable.setExecutePermission (true)))
        throw std::runtime_error ("cannot place the program in " + folder.getFullPathName().toStdString());

    const auto deployment = juce::String ("{\"apiBaseUrl\": \"") + apiBaseUrl + "\"}\n";
    executable.getSiblingFile ("Melodrift.deployment.json").replaceWithText (deployment);
}

void ApplicationRun::launch (const PrivateDisplay& display, const std::vector<std::string>& arguments)
{
    process = start (display, arguments);
}

std::unique_ptr<SpawnedProcess> ApplicationRun::start (const PrivateDisplay& display, const std::vector<std::string>& arguments) const
{
    std::vector<std::string> command{ executable.getFullPathName().toStdString() };
    command.insert (command.end(), arguments.begin(), arguments.end());

    // insert leaves keys that exist already untouched, so a value given through setVariable wins
    // over the defaults below: a HOME set there replaces the run's own home folder.
    auto environment = variables;
    environment.insert ({ { "DISPLAY", display.getName() },
        { "XDG_DATA_HOME", folder.getChildFile ("data").getFullPathName().toStdString() },
        { "HOME", folder.getChildFile ("home").getFullPathName().toStdString() },
        { "TMPDIR", getTemporaryFolder().getFullPathName().toStdString() },
        { "DBUS_SESSION_BUS_ADDRESS", "unix:path=" + folder.getChildFile ("no-bus").getFullPathName().toStdString() } });

    return std::make_unique<SpawnedProcess> (SpawnedProcess::Options{ command, environment, getOutputFile().getFullPathName().toStdString() });
}

SpawnedProcess& ApplicationRun::getProcess() const
{
    if (process == nullptr)
        throw std::logic_error ("the program was not launched");

    return *process;
}

void ApplicationRun::placeAssets (const DemoUniverse& universe, const juce::String& leftOut) const
{
    for (const auto& file : universe.getFiles())
    {
        if (file.relativePath == leftOut)
            continue;

        const auto target = getAssetsFolder().getChildFile (file.relativePath);
        // A relative path may name subfolders, which must exist before a link can be made in them.
        target.getParentDirectory().createDirectory();

        if (::link (file.file.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) != 0 && !file.file.copyFileTo (target))
            throw std::runtime_error ("cannot place " + target.getFullPathName().toStdString());
    }
}

juce::File ApplicationRun::getDataRoot() const
{
    return folder.getChildFile ("data").getChildFile ("Melodrift");
}

juce::String ApplicationRun::getLatestRecentProject() const
{
    auto options = AppProperties::getSettingsOptions();
    // Reading must leave the program's settings file as it is, so this object is told not to write
    // it.
    options.doNotSave = true;
    const juce::PropertiesFile settings (getDataRoot().getChildFile (options.applicationName + options.filenameSuffix), options);
    return settings.getValue ("recentProjects1");
}

juce::String ApplicationRun::getCrashReport() const
{
    const auto log = getDataRoot().getChildFile ("Logs").getChildFile ("Log.txt");
    // The first line end and the text before it are dropped; a log that is missing or holds only
    // its header gives an empty string.
    return log.loadFileAsString().fromFirstOccurrenceOf ("\n", false, false).trim();
}
