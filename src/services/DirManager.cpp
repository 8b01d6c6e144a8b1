/*
 * Creates the application-data folders on demand and remembers their paths. An empty path string
 * means "not computed yet": the first request creates the folder and fills the string, and
 * setAppDataRoot clears both so that the next request starts from the new root.
 */
#include "services/DirManager.h"

#include <cstdlib>

namespace
{
std::string createdPath (const juce::File& folder)
{
    if (! folder.isDirectory())
        folder.createDirectory();

    return folder.getFullPathName().toStdString();
}
} // namespace

DirManager::DirManager()
    : DirManager (getDefaultAppDataRoot())
{
}

DirManager::DirManager (const juce::File& appDataRoot)
    : root (appDataRoot)
{
}

DirManager& DirManager::getInstance()
{
    static DirManager instance;
    return instance;
}

juce::File DirManager::getDefaultAppDataRoot()
{
    const auto* xdgDataHome = std::getenv ("XDG_DATA_HOME");
    // An unset variable becomes an empty text, which is not an absolute path and so leads to
    // ~/.local/share.
    const juce::String base (xdgDataHome != nullptr ? xdgDataHome : "");

    const auto dataHome = juce::File::isAbsolutePath (base)
                            ? juce::File (base)
                            : juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".local/share");

    return dataHome.getChildFile ("Melodrift");
}

std::string DirManager::getAppDataRootPath()
{
    const std::scoped_lock guard (lock);
    return rootPathLocked();
}

std::string DirManager::getAssetsPath()
{
    const std::scoped_lock guard (lock);

    // Calls rootPathLocked, not getAppDataRootPath, because the lock is already held and
    // std::mutex must not be locked twice by one thread.
    if (assetsPath.empty())
        assetsPath = createdPath (juce::File (rootPathLocked()).getChildFile ("Assets"));

    return assetsPath;
}

juce::File DirManager::getAppDataRootDirectory()
{
    return juce::File (getAppDataRootPath());
}

void DirManager::setAppDataRoot (const juce::File& newRoot)
{
    const std::scoped_lock guard (lock);
    root = newRoot;
    appDataRootPath.clear();
    assetsPath.clear();
}

std::string DirManager::rootPathLocked()
{
    if (appDataRootPath.empty())
        appDataRootPath = createdPath (root);

    return appDataRootPath;
}
