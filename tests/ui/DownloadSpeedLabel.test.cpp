/*
 * Checks the wording of the download line and where it lands when painted. The label composes its
 * line from two public text fields, and painting records the measured width in textWidth. The
 * position tests therefore take a snapshot first and then read the width or search the image for
 * lit pixels.
 */
#include "ui/DownloadSpeedLabel.h"

#include "GuiTestSupport.h"

using namespace GuiTestSupport;

class DownloadSpeedLabelTest : public GuiTest
{
};

TEST_F (DownloadSpeedLabelTest, OneMinuteIsSingular)
{
    // Only "1" takes the singular, so "0" reads "0 minutes". Empty texts leave the fixed wording
    // and spaces in place.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        { "1", "2.5", "1 minute left | 2.5 Mo/s" },
        { "2", "1.23", "2 minutes left | 1.23 Mo/s" },
        { "0", "12.5", "0 minutes left | 12.5 Mo/s" },
        { "", "", " minutes left |  Mo/s" },
        { "3", "1.25", "3 minutes left | 1.25 Mo/s" },
    };

    DownloadSpeedLabel label;

    for (const auto& [minutes, speed, expected] : cases)
    {
        label.minutesText = minutes;
        label.speedText = speed;
        EXPECT_EQ (label.getDisplayText(), expected);
    }
}

TEST_F (DownloadSpeedLabelTest, DrawsTheLineCentredWithItsBaselineAtHalfHeight)
{
    DownloadSpeedLabel label;
    label.setText ("never drawn", juce::dontSendNotification);
    label.minutesText = "3";
    label.speedText = "1.25";
    label.setColour (juce::Label::textColourId, juce::Colours::white);
    label.setBounds (0, 0, 400, 40);

    const auto image = flattenOn (snapshot (label, "download-line"), juce::Colours::black);
    const auto expectedWidth = label.getFont().getStringWidthFloat ("3 minutes left | 1.25 Mo/s");
    EXPECT_FLOAT_EQ (label.textWidth, expectedWidth);

    const auto isInk = [&image] (int x, int y)
    { return image.getPixelAt (x, y).getBrightness() > 0.3f; };
    // Both start outside the image on the far side, so the first lit pixel sets them.
    int left = 400, right = -1;

    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 400; ++x)
            if (isInk (x, y))
            {
                left = juce::jmin (left, x);
                right = juce::jmax (right, x);
            }

    EXPECT_NEAR (left, (int) ((400.0f - expectedWidth) * 0.5f), 2);
    EXPECT_NEAR (right, left + expectedWidth, 3);

    // The leading "3" stands on the baseline.
    int bottomOfThree = -1;
    // Six columns from the left edge take in the leading digit. Rows run downwards and overwrite
    // the result, so the lowest lit row remains: 19, just above the baseline at 40 / 2 = 20.
    for (int y = 0; y < 40; ++y)
        for (int x = left; x < left + 6; ++x)
            if (isInk (x, y))
                bottomOfThree = y;

    EXPECT_EQ (bottomOfThree, 19);
}

TEST_F (DownloadSpeedLabelTest, TextWiderThanTheLabelStartsLeftOfIt)
{
    DownloadSpeedLabel label;
    label.minutesText = "120";
    label.speedText = "12.5";
    label.setBounds (0, 0, 60, 20);
    // Taken only for its side effect: painting is what updates textWidth.
    snapshot (label);

    EXPECT_GT (label.textWidth, 60.0f);
}
