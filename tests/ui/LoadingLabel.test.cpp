/*
 * Checks how a loading text gains its dots and how the label paints it. The first test feeds paint
 * counts straight into withDots and compares strings. The drawing test uses no clock: each
 * snapshot is one paint, so the number of snapshot calls decides how many dots a picture shows,
 * and none may be added or dropped between the two pictures compared.
 */
#include "ui/LoadingLabel.h"

#include "ui/DesignProperties.h"

#include "DialogTestSupport.h"

using namespace DialogTestSupport;

namespace
{
class LoadingLabelTest : public DialogTest
{
};
} // namespace

TEST (LoadingLabelDots, FourPhasesOfTwoPaintsEach)
{
    // The table fits count / 2 % 4 dots: 6 gives 3, 8 starts again at 0, and 1000000000001, too
    // large for 32 bits, gives 0. Spaces fill the unused places, so the length never changes.
    const std::pair<juce::int64, const char*> cases[] = {
        { 0, "Loading   " },
        { 1, "Loading   " },
        { 2, "Loading.  " },
        { 3, "Loading.  " },
        { 4, "Loading.. " },
        { 6, "Loading..." },
        { 7, "Loading..." },
        { 8, "Loading   " },
        { 1000000000001, "Loading   " },
    };

    for (const auto& [count, expected] : cases)
        EXPECT_EQ (LoadingLabel::withDots ("Loading", count, true), expected) << count;

    EXPECT_EQ (LoadingLabel::withDots ("Loading", 6, false), "Loading");
    EXPECT_EQ (LoadingLabel::withDots ("", 6, true), "");
}

TEST_F (LoadingLabelTest, DrawsTheWordsCentredAndStillWhileTheDotsGrow)
{
    LoadingLabel label;
    label.setFont (DesignProperties::getFont (DesignProperties::FontType::Subtitle));
    label.setColour (juce::Label::textColourId, ColorProperties::white);
    label.setText ("Synchronising your Sound Universes", juce::dontSendNotification);
    label.setSize (500, 40);

    // The first two paints show no dot, paints 5 and 6 two dots; the words stay where they were.
    const auto first = GuiTestSupport::snapshot (label);
    GuiTestSupport::snapshot (label);
    GuiTestSupport::snapshot (label);
    GuiTestSupport::snapshot (label);
    const auto twoDots = GuiTestSupport::snapshot (label);
    GuiTestSupport::writePng (GuiTestSupport::flattenOn (first, ColorProperties::pageBackgroundColor), "loading_no_dot");
    GuiTestSupport::writePng (GuiTestSupport::flattenOn (twoDots, ColorProperties::pageBackgroundColor), "loading_two_dots");

    // A text 300 px wide would start at x 100, and the dots would be sought from x 401, just past
    // its last pixel.
    const auto textWidth = label.getFont().getStringWidthFloat (label.getText());
    const auto left = (int) ((500.0f - textWidth) * 0.5f);
    const juce::Rectangle<int> words (left, 0, (int) textWidth, 40);
    const juce::Rectangle<int> dots (left + (int) textWidth + 1, 0, 20, 40);

    EXPECT_EQ (GuiTestSupport::brightestChannelIn (first, { 0, 0, left - 1, 40 }), 0) << "nothing left of the words";
    EXPECT_GT (GuiTestSupport::brightestChannelIn (first, words), 200);
    EXPECT_EQ (GuiTestSupport::brightestChannelIn (first, dots), 0);
    EXPECT_GT (GuiTestSupport::brightestChannelIn (twoDots, dots), 200);

    for (int x = words.getX(); x < words.getRight(); x += 7)
        EXPECT_EQ (first.getPixelAt (x, 20), twoDots.getPixelAt (x, 20)) << x;
}

TEST_F (LoadingLabelTest, EmptyTextDrawsNothing)
{
    LoadingLabel label;
    label.setSize (200, 30);
    // Brightness 0 would also fit an opaque black fill, so the centre pixel must be transparent as
    // well.
    const auto image = GuiTestSupport::snapshot (label);
    EXPECT_EQ (GuiTestSupport::brightestChannelIn (image, image.getBounds()), 0);
    EXPECT_TRUE (GuiTestSupport::pixelIs (image, 100, 15, juce::Colours::transparentBlack));
}
