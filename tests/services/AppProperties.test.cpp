/*
 * Exercises the settings store and its list of recent projects, both kept in one file under the
 * application's data root. The fixture points the shared DirManager at a temporary folder before a
 * test builds an AppProperties, which then opens its file there. Persistence is checked by
 * destroying one instance and reading the file through a second, or by planting a file first.
 */
#include "TemporaryFolder.h"
#include "services/AppProperties.h"
#include "services/DirManager.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

namespace
{
class AppPropertiesTest : public ::testing::Test
{
protected:
    // The body runs after temp is constructed, although temp is declared further down. DirManager
    // is one shared instance, so the root must be set before an AppProperties is created.
    AppPropertiesTest() { DirManager::getInstance().setAppDataRoot (temp.getFolder()); }

    juce::File settingsFile() const { return temp.getChildFile ("Melodrift.settings"); }

    static juce::URL project (const juce::String& name) { return juce::URL (juce::File ("/projects/" + name + ".mdrz")); }

    static juce::StringArray names (const juce::StringArray& urls)
    {
        juce::StringArray result;
        for (const auto& url : urls)
            result.add (url.fromLastOccurrenceOf ("/", false, false).upToLastOccurrenceOf (".mdrz", false, false));
        return result;
    }

    // Declaration order makes this the first member built and the last destroyed.
    // juce::PropertiesFile relies on a JUCE timer for delayed saves, so JUCE has to be running
    // around it.
    juce::ScopedJuceInitialiser_GUI juce;
    TemporaryFolder temp;
};
} // namespace

TEST_F (AppPropertiesTest, opensTheSettingsFileInTheDataRootAndNamesTheApplication)
{
    AppProperties settings;

    EXPECT_TRUE (settingsFile().existsAsFile());
    EXPECT_EQ (settings.properties->getFile(), settingsFile());
    EXPECT_EQ (settings.properties->getValue ("appName"), "Melodrift");
    EXPECT_TRUE (settings.recentProjects.isEmpty());
}

TEST_F (AppPropertiesTest, recentProjectsKeepTheMostRecentFirstWithoutDuplicatesAndAtMostTen)
{
    struct Case
    {
        const char* name;
        std::vector<juce::String> added;
        juce::StringArray expected;
    };
    const Case cases[] = {
        { "new entries go first", { "a", "b", "c" }, { "c", "b", "a" } },
        { "the third entry moves to the front", { "a", "b", "c", "a" }, { "a", "c", "b" } },
        { "the first entry stays first", { "a", "b", "b" }, { "b", "a" } },
        { "letter case makes two entries", { "Song", "song" }, { "song", "Song" } },
        { "an eleventh drops the oldest", { "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11" }, { "11", "10", "9", "8", "7", "6", "5", "4", "3", "2" } },
    };

    for (const auto& c : cases)
    {
        // The cases share one folder, so the entries of the previous case would otherwise be read
        // back in.
        settingsFile().deleteFile();
        {
            AppProperties settings;
            for (const auto& name : c.added)
                settings.addRecentProject (project (name));

            EXPECT_EQ (names (settings.recentProjects), c.expected) << c.name;
            EXPECT_EQ (settings.properties->getIntValue ("recentProjectsCount"), c.expected.size()) << c.name;
        }

        AppProperties reopened;
        EXPECT_EQ (names (reopened.recentProjects), c.expected) << c.name << " (after reopening)";
        // Stored keys count from 1 while the list counts from 0: recentProjects1 holds
        // expected[0], the most recent.
        for (int n = 1; n <= c.expected.size(); ++n)
            EXPECT_EQ (reopened.properties->getValue ("recentProjects" + juce::String (n)), project (c.expected[n - 1]).toString (false)) << c.name;
    }
}

TEST_F (AppPropertiesTest, recentProjectsAreStoredWithoutParameters)
{
    AppProperties settings;
    settings.addRecentProject (project ("a").withParameter ("x", "1"));

    EXPECT_EQ (settings.recentProjects, juce::StringArray (project ("a").toString (false)));
}

TEST_F (AppPropertiesTest, aFileWithRepeatedOrMissingEntriesYieldsEachProjectOnceInItsFirstPlace)
{
    {
        juce::PropertiesFile::Options options;
        options.storageFormat = juce::PropertiesFile::storeAsCompressedBinary;
        juce::PropertiesFile file (settingsFile(), options);
        const char* stored[] = { "x", "y", "x", "z", "y" };
        // Five entries are stored under a count of 7, so 6 and 7 are missing and must be skipped.
        // x, y, x, z, y then shrinks to x, y, z, with the first occurrence deciding the place.
        for (int n = 1; n <= 5; ++n)
            file.setValue ("recentProjects" + juce::String (n), stored[n - 1]);
        file.setValue ("recentProjectsCount", 7);
        ASSERT_TRUE (file.save());
    }

    AppProperties settings;
    EXPECT_EQ (settings.recentProjects, juce::StringArray ({ "x", "y", "z" }));
}

TEST_F (AppPropertiesTest, rememberedValuesSurviveAReopen)
{
    {
        AppProperties settings;
        settings.properties->setValue ("mail", "ada@example.com");
        settings.properties->setValue ("fileChooser_openProject", "/home/ada/Projects");
        settings.properties->saveIfNeeded();
    }

    AppProperties reopened;
    EXPECT_EQ (reopened.properties->getValue ("mail"), "ada@example.com");
    EXPECT_EQ (reopened.properties->getValue ("fileChooser_openProject"), "/home/ada/Projects");
}

TEST_F (AppPropertiesTest, anUnreadableFileGivesAnEmptyStore)
{
    settingsFile().replaceWithText ("this is not a settings file");

    AppProperties settings;
    EXPECT_TRUE (settings.recentProjects.isEmpty());
    EXPECT_EQ (settings.properties->getValue ("mail"), "");
    // The name is present although nothing could be read, so it cannot depend on the file's
    // content.
    EXPECT_EQ (settings.properties->getValue ("appName"), "Melodrift");
}
