#pragma once

#include <juce_core/juce_core.h>

#include <mutex>
#include <string>

/**
    Knows the application-data folder and its "Assets" folder, and creates them on first use.

    The folder is ${XDG_DATA_HOME:-~/.local/share}/Melodrift; it holds "Assets", "Logs" and the
    settings file. Paths are computed once and kept: later calls do not touch the disk, so a
    folder deleted while the program runs is made again only at the next start.

    Thread: any; the paths are guarded by a lock of their own.
*/
class DirManager
{
public:
    /** A manager of the default application-data folder. */
    DirManager();

    /** A manager of another root (tests, scratch runs). */
    explicit DirManager (const juce::File& appDataRoot);

    /** The program's one manager. */
    static DirManager& getInstance();

    /** ${XDG_DATA_HOME:-~/.local/share}/Melodrift; a relative XDG_DATA_HOME is ignored, as the
        base-directory rules ask. */
    static juce::File getDefaultAppDataRoot();

    //==============================================================================
    /** Makes sure the root exists (failures are not reported) and gives its full path. */
    std::string getAppDataRootPath();

    /** Makes sure root/"Assets" exists (failures are not reported) and gives its full path. */
    std::string getAssetsPath();

    juce::File getAppDataRootDirectory();

    /** Moves the manager to another root and forgets the paths computed so far. */
    void setAppDataRoot (const juce::File& newRoot);

private:
    std::string rootPathLocked();

    std::mutex lock;
    juce::File root;
    std::string appDataRootPath;
    std::string assetsPath;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DirManager)
};
