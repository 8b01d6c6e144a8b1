#pragma once

#include "SpawnedProcess.h"

#include <juce_core/juce_core.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

class DemoUniverse;
class PrivateDisplay;

/**
    One run of the real program, isolated from every other: a folder of its own holding a hard
    link of the executable (the deployment file beside it names the server to use), a fresh data
    folder (XDG_DATA_HOME), home and temporary folder (TMPDIR), and a session-bus address where
    no bus answers, so no password store is found. The program's output goes to "output.txt" in
    the folder.

    The folder is made anew; it must lie on the executable's file system (a copy is made
    otherwise). Thread: one thread at a time.
*/
class ApplicationRun
{
public:
    ApplicationRun (const juce::File& folder, const juce::File& executable, const std::string& apiBaseUrl);

    /** Sets a variable of the program's environment for the launches from now on. */
    void setVariable (const std::string& name, const std::string& value) { variables[name] = value; }

    /** Starts the program on the display; a run may be launched again once the last one ended. */
    void launch (const PrivateDisplay& display, const std::vector<std::string>& arguments = {});

    /** The process of the last launch. */
    SpawnedProcess& getProcess() const;

    /** Starts one more launch of the program in this run, beside the launched one. */
    std::unique_ptr<SpawnedProcess> start (const PrivateDisplay& display, const std::vector<std::string>& arguments) const;

    /** Puts the universe's files into the assets folder (as links where it can), as an earlier
        run would have left them, except the one at the relative path leftOut. */
    void placeAssets (const DemoUniverse& universe, const juce::String& leftOut = {}) const;

    /** XDG_DATA_HOME/Melodrift */
    juce::File getDataRoot() const;
    juce::File getAssetsFolder() const { return getDataRoot().getChildFile ("Assets"); }
    juce::File getOutputFile() const { return folder.getChildFile ("output.txt"); }
    juce::File getTemporaryFolder() const { return folder.getChildFile ("tmp"); }

    /** The address of the project the program last saved or opened, from its settings file;
        empty when none. */
    juce::String getLatestRecentProject() const;

    /** The log's text beyond its header line: a crash report, when there is one. */
    juce::String getCrashReport() const;

private:
    juce::File folder;
    juce::File executable;
    std::map<std::string, std::string> variables;
    std::unique_ptr<SpawnedProcess> process;
};
