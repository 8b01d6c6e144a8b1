/*
 * Checks where the application-data folder lies and when it is made on disk. A manager creates a
 * folder when its path is first asked for and then answers from memory, so a folder deleted later
 * comes back only with a new manager. The shared instance can be given another root, and the
 * default root is worked out from the environment.
 */
#include "TemporaryFolder.h"
#include "services/DirManager.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST (DirManager, createsTheRootAndItsAssetsFolderOnFirstUse)
{
    TemporaryFolder temp;
    // Two missing levels, so making the root has to make its parent as well.
    const auto root = temp.getChildFile ("data").getChildFile ("Melodrift");
    DirManager manager (root);

    EXPECT_FALSE (root.exists()) << "nothing is made before it is asked for";
    EXPECT_EQ (manager.getAppDataRootPath(), root.getFullPathName().toStdString());
    EXPECT_TRUE (root.isDirectory());

    EXPECT_EQ (manager.getAssetsPath(), root.getChildFile ("Assets").getFullPathName().toStdString());
    EXPECT_TRUE (root.getChildFile ("Assets").isDirectory());
    EXPECT_EQ (manager.getAppDataRootDirectory(), root);
}

TEST (DirManager, keepsItsPathsForTheRunAndMakesADeletedAssetsFolderAtTheNextStart)
{
    TemporaryFolder temp;
    const auto assets = temp.getChildFile ("Assets");
    DirManager firstRun (temp.getFolder());
    firstRun.getAssetsPath();

    assets.deleteRecursively();
    EXPECT_EQ (firstRun.getAssetsPath(), assets.getFullPathName().toStdString());
    EXPECT_FALSE (assets.exists()) << "a known path is returned without touching the disk";

    DirManager nextRun (temp.getFolder());
    nextRun.getAssetsPath();
    EXPECT_TRUE (assets.isDirectory());
}

TEST (DirManager, theRootCanBeMovedForTests)
{
    TemporaryFolder temp;
    auto& manager = DirManager::getInstance();

    manager.setAppDataRoot (temp.getChildFile ("one"));
    EXPECT_EQ (manager.getAppDataRootDirectory(), temp.getChildFile ("one"));

    // The first root has already been handed out here, so the move has to replace a path in use.
    manager.setAppDataRoot (temp.getChildFile ("two"));
    EXPECT_EQ (manager.getAssetsPath(), temp.getChildFile ("two").getChildFile ("Assets").getFullPathName().toStdString());
}

TEST (DirManager, theDefaultRootFollowsTheDataHomeOfTheBaseDirectoryRules)
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);

    struct Case
    {
        const char* xdgDataHome;
        juce::File expected;
    };
    // Only an absolute XDG_DATA_HOME counts; a relative or empty one gives the same folder under
    // the home directory as an unset one.
    const Case cases[] = {
        { "/srv/data", juce::File ("/srv/data/Melodrift") },
        { "relative/data", home.getChildFile (".local/share/Melodrift") },
        { "", home.getChildFile (".local/share/Melodrift") },
        { nullptr, home.getChildFile (".local/share/Melodrift") },
    };

    for (const auto& c : cases)
    {
        // The variable belongs to the whole process, so each case overwrites or removes what the
        // case before it left.
        if (c.xdgDataHome != nullptr)
            ::setenv ("XDG_DATA_HOME", c.xdgDataHome, 1);
        else
            ::unsetenv ("XDG_DATA_HOME");

        EXPECT_EQ (DirManager::getDefaultAppDataRoot(), c.expected) << (c.xdgDataHome != nullptr ? c.xdgDataHome : "(unset)");
    }
}
