#include "app/LaunchArguments.h"

#include <gtest/gtest.h>

TEST (LaunchArguments, NamesAProjectOnlyByItsExtensionAfterTheCleanUp)
{
    const juce::File folder ("/home/user/films");

    struct Case
    {
        const char* commandLine;
        const char* project; // empty: none
    };

    const Case cases[] = {
        { "/tmp/My Film.mdrz", "/tmp/My Film.mdrz" },
        { "\"/tmp/My Film.mdrz\"", "/tmp/My Film.mdrz" },
        { "  \"/tmp/a b.mdrz\"\t", "/tmp/a b.mdrz" },
        { "/tmp/old.MDZ/", "/tmp/old.MDZ" },
        { "/tmp/p.mdrz//\\", "/tmp/p.mdrz" },
        { "cut.mdrz", "/home/user/films/cut.mdrz" },
        { "../cut.mdz", "/home/user/cut.mdz" },
        // One pair of quotes only, and only around all of it: a lone quote stays in the path.
        { "\"/tmp/p.mdrz", "/home/user/films/\"/tmp/p.mdrz" },
        { "/tmp/p.mdrz\"", "" },
        { "\"\"/tmp/p.mdrz\"\"", "" },
        // The blanks inside the quotes stay, so the path no longer ends with the extension.
        { "\" /tmp/p.mdrz \"", "" },
        { "/tmp/film.mp4", "" },
        { "/tmp/mdrz", "" },
        { "", "" },
        { "\"", "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.commandLine);
        const auto project = LaunchArguments::projectFile (c.commandLine, folder);

        if (*c.project == 0)
            EXPECT_FALSE (project.has_value()) << project->getFullPathName();
        else
        {
            ASSERT_TRUE (project.has_value());
            EXPECT_EQ (project->getFullPathName(), juce::String (c.project));
        }
    }
}
