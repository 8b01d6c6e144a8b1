/*
 * Checks the painting of a text field's background, icon and outline. The fixture's draw() calls
 * the two drawing methods directly on an image, and the tests vary the public settings beforehand.
 */
#include "ui/SearchBarLookAndFeel.h"

#include "ui/ColorProperties.h"

#include "GuiTestSupport.h"

using namespace GuiTestSupport;

namespace
{
class SearchBarLookAndFeelTest : public GuiTest
{
protected:
    juce::Image draw()
    {
        editor.setBounds (0, 0, 300, 40);
        return paintImage (300, 40, [&] (juce::Graphics& g)
            {
            // The outline goes on after the background, otherwise the fill would cover its inner
            // edge.
            lookAndFeel.fillTextEditorBackground (g, 300, 40, editor);
            lookAndFeel.drawTextEditorOutline (g, 300, 40, editor); });
    }

    SearchBarLookAndFeel lookAndFeel;
    juce::TextEditor editor;
};
} // namespace

TEST_F (SearchBarLookAndFeelTest, SearchFieldHasTheIconInsideItsRoundOutline)
{
    const auto image = draw();

    EXPECT_TRUE (pixelIs (image, 150, 20, ColorProperties::deepBlue900));
    // The edge pixel may be partly covered, so its own alpha is borrowed and just the colour is
    // compared.
    EXPECT_TRUE (pixelIs (image, 150, 0, ColorProperties::deepBlue500.withAlpha (image.getPixelAt (150, 0).getAlpha()), 3));
    EXPECT_EQ (image.getPixelAt (3, 3).getAlpha(), 0) << "corner radius 20";
    EXPECT_GT (brightestChannelIn (image, { 10, 10, 20, 20 }), 120) << "icon in the square (10, 10, 20, 20)";
    EXPECT_LT (brightestChannelIn (image, { 32, 10, 20, 20 }), 40);
}

TEST_F (SearchBarLookAndFeelTest, CommentFieldsHaveSharperOutlineCornersThanBackground)
{
    lookAndFeel.showIcon = false;
    lookAndFeel.cornerSize = 8.0f;
    const auto image = draw();

    EXPECT_LT (brightestChannelIn (image, { 10, 10, 20, 20 }), 40) << "no icon";
    // For radius 8 the pixel centre (2.5, 2.5) is 7.8 from the corner's centre (8, 8), so inside.
    // For radius 20, (4.5, 4.5) is 21.9 from (20, 20), so outside.
    EXPECT_GT (image.getPixelAt (2, 2).getAlpha(), 0) << "the outline's corner of 8 reaches (2, 2)";
    EXPECT_EQ (image.getPixelAt (4, 4).getAlpha(), 0) << "the background keeps its radius of 20";
}
