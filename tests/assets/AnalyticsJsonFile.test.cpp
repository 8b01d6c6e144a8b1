/*
 * Checks that a file passes as analytics when its first character after any white space opens an
 * object or array, even if the rest is broken.
 */
#include "AssetFixtures.h"
#include "TemporaryFolder.h"
#include "assets/AnalyticsJsonFile.h"

#include <gtest/gtest.h>

TEST (AnalyticsJsonFile, acceptsTextThatBeginsLikeAnObjectOrArray)
{
    const std::pair<std::string, bool> cases[] = {
        { R"({"lufs": -14.2})", true },
        { "  [1, 2]", true },
        { "\n\t{ broken", true },
        { "null", false },
        { "42", false },
        { "\"text\"", false },
        { "<?XML version=\"1.0\"?><a/>", false },
        { "<html></html>", false },
        { "   \n ", false },
        { "", false },
    };

    TemporaryFolder folder;
    int index = 0;

    for (const auto& [content, valid] : cases)
    {
        // The running index gives every case its own file, so no content is left over from
        // another.
        const auto file = AssetFixtures::writeFile (folder.getChildFile (juce::String (index++) + ".json"), content);
        EXPECT_EQ (AnalyticsJsonFile::isValid (file), valid) << "[" << content << "]";
    }

    // A missing file and a folder are plain refusals, not errors.
    EXPECT_FALSE (AnalyticsJsonFile::isValid (folder.getChildFile ("missing.json")));
    EXPECT_FALSE (AnalyticsJsonFile::isValid (folder.getFolder()));
}
