/*
 * Checks the layout, hit testing, dragging and painting of a row of four coloured dots, all at one
 * fixed size. Mouse events go straight to the component's handlers, and the fixture records each
 * onStatusChange call, which separates a press that changes the choice from one that leaves it
 * alone. Painting is judged by single pixels of a rendered image.
 */
#include "history/StatusRadioButton.h"
#include "ui/ColorProperties.h"

#include "DialogTestSupport.h"

#include <utility>
#include <vector>

using DialogTestSupport::mouseEventAt;

namespace
{
class StatusRadioButtonTest : public GuiTestSupport::GuiTest
{
protected:
    StatusRadioButtonTest()
    {
        // The coordinates in the tests below hold for this size only; another height moves and
        // resizes the dots.
        choice.setSize (168, 25);
        choice.onStatusChange = [this] (int index, juce::Colour colour)
        { changes.emplace_back (index, colour); };
    }

    StatusRadioButton choice;
    std::vector<std::pair<int, juce::Colour>> changes;
};
} // namespace

TEST_F (StatusRadioButtonTest, dotsFollowTheHeight)
{
    // At height 25 a dot is 21 wide and starts 31.5 after the one before, as in 16 + 31.5 = 47.5,
    // which leaves a gap of 10.5.
    const float xs[] = { 16.0f, 47.5f, 79.0f, 110.5f };

    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (choice.getDotBounds (i), juce::Rectangle<float> (xs[i], 2.0f, 21.0f, 21.0f)) << i;

    EXPECT_EQ (choice.statusColours[0], ColorProperties::red);
    EXPECT_EQ (choice.statusColours[1], ColorProperties::electricBlue);
    EXPECT_EQ (choice.statusColours[2], ColorProperties::yellow);
    EXPECT_EQ (choice.statusColours[3], ColorProperties::pink);
    EXPECT_EQ (choice.selectedStatus, 0);
}

TEST_F (StatusRadioButtonTest, theSquareAnswersClicksWithItsLeftAndTopEdgesOnly)
{
    // Each square includes its left and top edges and excludes the right and bottom ones. Dot 3
    // runs from 110.5 to 110.5 + 21 = 131.5, so 131.4 hits it and 131.5 does not.
    const std::pair<juce::Point<float>, int> cases[] = {
        { { 16.0f, 2.0f }, 0 },   // top-left corner: inside the square, outside the circle
        { { 36.9f, 22.9f }, 0 },  // just inside the bottom-right corner
        { { 37.0f, 12.0f }, -1 }, // the right edge belongs to the gap
        { { 20.0f, 23.0f }, -1 }, // the bottom edge is outside
        { { 15.9f, 12.0f }, -1 },
        { { 42.0f, 12.0f }, -1 }, // between two dots
        { { 47.5f, 12.0f }, 1 },
        { { 80.0f, 3.0f }, 2 },
        { { 131.4f, 12.0f }, 3 },
        { { 131.5f, 12.0f }, -1 },
        { { 150.0f, 12.0f }, -1 },
    };

    for (const auto& [point, index] : cases)
        EXPECT_EQ (choice.getDotAt (point), index) << point.toString();
}

TEST_F (StatusRadioButtonTest, draggingAcrossTheRowChoosesEachDotItEnters)
{
    choice.mouseDown (mouseEventAt (choice, { 26.0f, 12.0f }));  // dot 0, already chosen
    choice.mouseDrag (mouseEventAt (choice, { 40.0f, 12.0f }));  // the gap
    choice.mouseDrag (mouseEventAt (choice, { 58.0f, 12.0f }));  // dot 1
    choice.mouseDrag (mouseEventAt (choice, { 60.0f, 14.0f }));  // still dot 1
    choice.mouseDrag (mouseEventAt (choice, { 90.0f, 12.0f }));  // dot 2
    choice.mouseDrag (mouseEventAt (choice, { 160.0f, 12.0f })); // past the last dot

    // Six events give two reports: pressing the dot already chosen, moving within dot 1 and
    // passing over empty space report nothing. Leaving the row keeps the last choice.
    const std::vector<std::pair<int, juce::Colour>> expected{ { 1, ColorProperties::electricBlue }, { 2, ColorProperties::yellow } };
    EXPECT_EQ (changes, expected);
    EXPECT_EQ (choice.selectedStatus, 2);
}

TEST_F (StatusRadioButtonTest, withoutAListenerAPressStillChooses)
{
    // Calling an empty std::function throws, so the press has to skip the report and still choose
    // dot 3.
    choice.onStatusChange = nullptr;
    choice.mouseDown (mouseEventAt (choice, { 120.0f, 12.0f }));
    EXPECT_EQ (choice.selectedStatus, 3);
}

TEST_F (StatusRadioButtonTest, theChosenDotWearsAWhiteRing)
{
    choice.mouseDown (mouseEventAt (choice, { 90.0f, 12.0f }));
    const auto image = GuiTestSupport::flattenOn (GuiTestSupport::snapshot (choice, "status_choice_yellow"), ColorProperties::deepBlue700);

    EXPECT_TRUE (GuiTestSupport::pixelIs (image, 26, 12, ColorProperties::red));
    // Dot 2 spans 79 to 100 across and 2 to 23 down, so (89, 12) is its middle and row 2 is its
    // top edge, where the ring runs.
    EXPECT_TRUE (GuiTestSupport::pixelIs (image, 89, 12, ColorProperties::yellow));
    EXPECT_TRUE (GuiTestSupport::pixelIs (image, 89, 2, ColorProperties::white, 40)) << "ring on the chosen dot";
    // White has full green, so a low green value on the top edge of the red dot rules out a ring
    // there.
    EXPECT_LT (image.getPixelAt (26, 2).getGreen(), 120) << "no ring on the others";
    EXPECT_TRUE (GuiTestSupport::pixelIs (image, 42, 12, ColorProperties::deepBlue700)) << "gap";
}
