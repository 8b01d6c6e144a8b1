/*
 * Looks up a font face for a character, then asks the shared coverage object for that face's
 * advance and outline. The result of findFaceFor is the key for both later calls, and none is
 * accepted there too, giving zero and an empty outline.
 */
#include "ui/GlyphCoverage.h"

#include <gtest/gtest.h>

TEST (GlyphCoverage, FindsASystemFontForEachScriptAndNoneForACharacterNoFontHas)
{
    auto& coverage = GlyphCoverage::getInstance();

    // Emoji outlines and CJK come from fonts the setup script installs.
    for (const auto character : { (juce::juce_wchar) 0x1F4C2, (juce::juce_wchar) 0x65E5 })
    {
        SCOPED_TRACE (juce::String::toHexString ((int) character));
        const auto face = coverage.findFaceFor (character);

        // GTEST_SKIP returns from the test body, so a missing font also ends the loop and the
        // checks after it.
        if (face == GlyphCoverage::none)
            GTEST_SKIP() << "no font on this machine draws U+" << juce::String::toHexString ((int) character);

        EXPECT_EQ (coverage.findFaceFor (character), face) << "the same answer each time";
        EXPECT_GT (coverage.getAdvance (face, character), 0.5f) << "about an em wide";
        EXPECT_FALSE (coverage.getOutline (face, character).isEmpty());
    }

    EXPECT_EQ (coverage.findFaceFor (0x10FFFD), GlyphCoverage::none) << "a private-use character of the last plane";
    EXPECT_TRUE (coverage.getOutline (GlyphCoverage::none, 0x10FFFD).isEmpty());
    EXPECT_EQ (coverage.getAdvance (GlyphCoverage::none, 0x10FFFD), 0.0f);
}
