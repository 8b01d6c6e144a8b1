/*
 * Checks the wording that OnBoardingText builds from plain values, so no page or window is
 * created. Each test walks a table of inputs and exact expected results, and a changed word, space
 * or rounding rule fails the row concerned.
 */
#include "app/OnBoardingText.h"

#include <gtest/gtest.h>

TEST (OnBoardingText, everyStageHasItsStatusLineAndDots)
{
    struct Case
    {
        int status;
        const char* text;
        bool dots;
    };

    // Status 2 and the numbers outside 0 to 6 expect an empty line without dots, so a caller can
    // show the result for them too.
    const Case cases[] = {
        { 0, "Checking for new music content to import", true },
        { 1, "Missing packages ... please verify your internet connection and restart the application.", false },
        { 2, "", false },
        { 3, "Getting new music content ready for download", true },
        { 4, "Downloading assets", true },
        { 5, "Preparing Melodrift engine", true },
        { 6, "Launching Melodrift", true },
        { 7, "", false },
        { -1, "", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.status);
        const auto status = static_cast<AssetStatus> (c.status);
        EXPECT_EQ (OnBoardingText::statusText (status), juce::String (c.text));
        EXPECT_EQ (OnBoardingText::animatesDots (status), c.dots);
    }
}

TEST (OnBoardingText, theNewContentDescriptionRoundsMinutesAndMegabytesHalfAwayFromZero)
{
    struct Case
    {
        int newPackages;
        int updatedPackages;
        int64_t bytes;
        const char* secondLine;
    };

    // The minutes follow from 60 MiB a minute: 250 / 60 = 4.17 gives 4, and 5120 / 60 = 85.3 gives
    // 85.
    const Case cases[] = {
        { 3, 1, 262144000, "~ 4 minutes \xe2\x80\xa2 250 MB" },      // 250 MiB
        { 0, 0, 0, "~ 1 minutes \xe2\x80\xa2 0 MB" },                // at least a minute
        { 1, 0, 31457280, "~ 1 minutes \xe2\x80\xa2 30 MB" },        // 0.5 minute rounds up
        { 1, 0, 94371840, "~ 2 minutes \xe2\x80\xa2 90 MB" },        // 1.5 minutes
        { 1, 0, 524288, "~ 1 minutes \xe2\x80\xa2 1 MB" },           // half a MiB
        { 2, 5, 5368709120LL, "~ 85 minutes \xe2\x80\xa2 5120 MB" }, // beyond 32 bits
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.bytes);
        // The second line holds the bullet as raw UTF-8 bytes, so it needs fromUTF8; the plain
        // juce::String constructor expects ASCII.
        const auto expected = juce::String (c.newPackages) + " new " + juce::String::charToString (0x2022) + " " + juce::String (c.updatedPackages) + " updated\n" + juce::String::fromUTF8 (c.secondLine);
        EXPECT_EQ (OnBoardingText::newContentDescription (c.newPackages, c.updatedPackages, c.bytes), expected);
    }
}

TEST (OnBoardingText, theSpeedLineShowsOneMoreMinuteAndFourCharactersOfSpeed)
{
    EXPECT_EQ (OnBoardingText::minutesLeft (0), "1");
    EXPECT_EQ (OnBoardingText::minutesLeft (12), "13");

    // The text is cut to four characters, even when that leaves a bare point, as in "123.". The
    // float 1.92f lies just below 1.92, so cutting its exact digits without rounding to decimals
    // first would give "1.91".
    const std::pair<float, const char*> speeds[] = {
        { 4.0f, "4.00" },
        { 1.92f, "1.92" },
        { 12.345f, "12.3" },
        { 123.4f, "123." },
        { 1234.5f, "1234" },
        { 0.0f, "0.00" },
    };

    for (const auto& [speed, text] : speeds)
        EXPECT_EQ (OnBoardingText::speed (speed), juce::String (text)) << speed;
}
