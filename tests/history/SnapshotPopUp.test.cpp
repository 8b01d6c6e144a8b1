/*
 * Checks the snapshot dialog alone, without a call-out box: its layout, its clock, its first
 * values and the drawing of its title band. The dialog reads the time through a function given to
 * it, so the tests fix the clock and call timerCallback themselves instead of waiting. Labels are
 * found by the text they show, which for the clock is empty until the first tick.
 */
#include "history/SnapshotPopUp.h"
#include "history/StatusRadioButton.h"
#include "ui/ColorProperties.h"

#include "DialogTestSupport.h"

using namespace DialogTestSupport;

namespace
{
// The match is on the exact text, and such a label must exist. The check is an EXPECT because the
// fatal ASSERT macros cannot be used in a function that returns a value.
juce::Label& labelWithText (juce::Component& parent, const juce::String& text)
{
    auto* label = findChild<juce::Label> (parent, [&text] (juce::Label& l)
        { return l.getText() == text; });
    EXPECT_NE (label, nullptr) << text;
    return *label;
}

class SnapshotPopUpTest : public GuiTestSupport::GuiTest
{
protected:
    SnapshotPopUpTest() { popUp.setSize (300, 150); }

    // Declared before popUp, so that it is initialised before the dialog is given a function that
    // reads it. Months count from 0, so this is 29 March, 15:07:09 local time.
    juce::Time now{ 2024, 2, 29, 15, 7, 9, 0, true };
    SnapshotPopUp popUp{ [this]
        { return now; } };
};
} // namespace

TEST_F (SnapshotPopUpTest, layoutAtThePageSize)
{
    EXPECT_EQ (labelWithText (popUp, "Snapshot").getBounds(), juce::Rectangle<int> (0, 0, 300, 50));
    EXPECT_EQ (labelWithText (popUp, "Choose a Status :").getBounds(), juce::Rectangle<int> (0, 66, 100, 25));
    EXPECT_EQ (findChild<StatusRadioButton> (popUp)->getBounds(), juce::Rectangle<int> (116, 66, 168, 25));
    EXPECT_EQ (labelWithText (popUp, "Name :").getBounds(), juce::Rectangle<int> (0, 107, 50, 25));
    EXPECT_EQ (findChild<juce::TextEditor> (popUp)->getBounds(), juce::Rectangle<int> (50, 107, 195, 25));
    EXPECT_EQ (findButton (popUp, "OK")->getBounds(), juce::Rectangle<int> (253, 107, 34, 25));

    // The clock is the label whose text is still empty. It gets a text here so that it can be
    // looked up by it; its bounds run to x = 500, past the dialog's right edge at 300.
    labelWithText (popUp, "").setText ("clock", juce::dontSendNotification);
    EXPECT_EQ (labelWithText (popUp, "clock").getBounds(), juce::Rectangle<int> (200, 0, 300, 50));
}

// Hours have no leading zero, minutes and seconds have two digits, midnight and noon both read 12,
// and milliseconds are dropped and not rounded: 9:30:59.999 stays 9:30:59.
TEST_F (SnapshotPopUpTest, clockShowsTheTimeOfDayOnTheTwelveHourClock)
{
    const std::pair<juce::Time, const char*> cases[] = {
        { juce::Time (2024, 2, 29, 15, 7, 9, 0, true), "3:07:09pm" },
        { juce::Time (2024, 0, 1, 0, 0, 0, 0, true), "12:00:00am" },
        { juce::Time (2024, 0, 1, 12, 0, 5, 0, true), "12:00:05pm" },
        { juce::Time (2024, 0, 1, 9, 30, 59, 999, true), "9:30:59am" },
        { juce::Time (2024, 11, 31, 23, 59, 59, 0, true), "11:59:59pm" },
    };

    for (const auto& [time, text] : cases)
        EXPECT_EQ (SnapshotPopUp::formatClock (time), text);

    popUp.timerCallback();
    EXPECT_EQ (labelWithText (popUp, "3:07:09pm").getY(), 0);
    EXPECT_TRUE (popUp.isTimerRunning());
    EXPECT_EQ (popUp.getTimerInterval(), 1);
}

TEST_F (SnapshotPopUpTest, startsWithAnEmptyNameAndTheRedStatus)
{
    EXPECT_EQ (popUp.getNameText(), "");
    EXPECT_EQ (popUp.getStatusColour(), ColorProperties::red);

    auto& choice = *findChild<StatusRadioButton> (popUp);
    choice.mouseDown (mouseEventAt (choice, { 120.0f, 12.0f }));
    EXPECT_EQ (popUp.getStatusColour(), ColorProperties::pink);
}

TEST_F (SnapshotPopUpTest, titleBandIsSeparatedByALine)
{
    popUp.timerCallback();
    const auto image = GuiTestSupport::snapshot (popUp, "snapshot_dialog_alone");

    // Both edges and the middle, to show that the line spans the full width. It takes the last two
    // rows of the 50-pixel band, 48 and 49, and the body starts at 50.
    for (auto x : { 0, 150, 299 })
    {
        EXPECT_TRUE (GuiTestSupport::pixelIs (image, x, 48, ColorProperties::deepBlue500)) << x;
        EXPECT_TRUE (GuiTestSupport::pixelIs (image, x, 49, ColorProperties::deepBlue500)) << x;
        EXPECT_TRUE (GuiTestSupport::pixelIs (image, x, 50, ColorProperties::deepBlue700)) << x;
    }

    EXPECT_TRUE (GuiTestSupport::pixelIs (image, 2, 2, ColorProperties::deepBlue700)) << "no frame around the band";
    EXPECT_GT (GuiTestSupport::brightestChannelIn (image, { 100, 10, 100, 30 }), 200) << "title";
    EXPECT_GT (GuiTestSupport::brightestChannelIn (image, { 200, 0, 100, 48 }), 200) << "clock";
}

TEST_F (SnapshotPopUpTest, clockStandsLevelWithTheTitleClearOfTheTopEdge)
{
    popUp.timerCallback();
    const auto image = GuiTestSupport::snapshot (popUp, "snapshot_dialog_clock");

    // The first and last rows of the title band holding white text between x and right.
    const auto textRows = [&image] (int x, int right)
    {
        std::pair<int, int> rows{ -1, -1 };

        // Stops at 48, above the separating line. The first bright row is kept once found and the
        // last one moves on, so an area without text returns -1 for both.
        for (int y = 0; y < 48; ++y)
            if (GuiTestSupport::brightestChannelIn (image, { x, y, right - x, 1 }) > 200)
                rows = { rows.first < 0 ? y : rows.first, y };

        return rows;
    };

    const auto title = textRows (110, 190);
    const auto clock = textRows (200, 300);
    ASSERT_GE (title.first, 0);
    ASSERT_GE (clock.first, 0);
    EXPECT_GE (clock.first, 8) << "clear of the top edge";
    // The sum of the first and last row is twice the middle of the text, so a tolerance of 6
    // allows the middles to be 3 pixels apart.
    EXPECT_NEAR (clock.first + clock.second, title.first + title.second, 6) << "level with the title";
}
