#include "app/PasswordInput.h"

#include "ui/ColorProperties.h"

#include "DialogTestSupport.h"

using namespace GuiTestSupport;
using DialogTestSupport::click;

namespace
{
class PasswordInputTest : public DesktopTest
{
protected:
    PasswordInputTest()
    {
        input.setSize (300, 40);
        input.setVisible (true);
        input.textEditor.setText ("s3cret!");
    }

    /** Where the 24-pixel eye drawing lands: fitted into the 28-pixel button less its 3-pixel
        margin, so one unit of the drawing is 22/24 pixel. */
    static juce::Point<int> eyePoint (float x, float y)
    {
        const auto scale = 22.0f / 24.0f;
        return { 264 + 3 + juce::roundToInt (x * scale), 6 + 3 + juce::roundToInt (y * scale) };
    }

    PasswordInput input;
};
} // namespace

TEST_F (PasswordInputTest, EyeSitsAtTheRightEndInFrontOfTheEditor)
{
    EXPECT_EQ (input.textEditor.getBounds(), juce::Rectangle<int> (0, 0, 300, 40));
    EXPECT_EQ (input.eyeButton.getBounds(), juce::Rectangle<int> (264, 6, 28, 28));

    for (const auto& [width, height, expected] : { std::tuple{ 400, 51, juce::Rectangle<int> (364, 11, 28, 28) }, std::tuple{ 300, 40, juce::Rectangle<int> (264, 6, 28, 28) } })
    {
        input.setSize (width, height);
        EXPECT_EQ (input.eyeButton.getBounds(), expected);
        EXPECT_EQ (input.getChildComponent (input.getNumChildComponents() - 1), &input.eyeButton) << "in front after every layout";

        // Clicks anywhere on the eye reach the button, never the editor or the drawing.
        EXPECT_EQ (input.getComponentAt (expected.getCentre()), &input.eyeButton);
        EXPECT_EQ (input.getComponentAt (expected.getTopLeft() + juce::Point<int> (1, 1)), &input.eyeButton);
    }
}

TEST_F (PasswordInputTest, EyeShowsAndHidesThePasswordWithoutTouchingIt)
{
    struct State
    {
        juce::juce_wchar passwordCharacter;
        const char* tooltip;
        juce::Colour pupil;
        bool slash;
        const char* picture;
    };

    const State hidden{ 0x2022, "Show password", ColorProperties::titleTextColor, false, "hidden" };
    const State shown{ 0, "Hide password", juce::Colours::black, true, "shown" };

    input.textEditor.setHighlightedRegion ({ 1, 4 });
    ScopedOnDesktop onScreen (input);

    for (const auto* expected : { &hidden, &shown, &hidden })
    {
        SCOPED_TRACE (expected->picture);
        EXPECT_EQ (input.textEditor.getPasswordCharacter(), expected->passwordCharacter);
        EXPECT_EQ (input.eyeButton.getTooltip(), expected->tooltip);
        EXPECT_EQ (input.textEditor.getText(), "s3cret!");
        EXPECT_EQ (input.textEditor.getHighlightedRegion(), juce::Range<int> (1, 4));

        const auto image = snapshot (input, juce::String ("password-") + expected->picture);
        const auto pupil = eyePoint (13.5f, 13.5f); // inside the pupil, away from the slash
        EXPECT_TRUE (pixelIs (image, pupil.x, pupil.y, expected->pupil, 8));

        // The slash's lower end lies outside the eye's outline, over the field.
        const auto slashEnd = eyePoint (4.5f, 18.5f);
        const auto brightest = brightestChannelIn (image, { slashEnd.x - 1, slashEnd.y - 1, 3, 3 });
        EXPECT_EQ (brightest > 100, expected->slash) << brightest;

        // Bullets or letters: the text is drawn either way.
        EXPECT_GT (brightestChannelIn (image, { 12, 10, 60, 20 }), 200);

        click (input.eyeButton);
    }
}
