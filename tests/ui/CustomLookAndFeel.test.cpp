/*
 * Draws widgets through the look-and-feel into images and compares chosen pixels with expected
 * colours. Some tests render a real widget in a forced state, others call a single drawing method
 * on a bare graphics context, and a few read sizes, fonts or layouts without drawing. Text is not
 * compared glyph by glyph: the brightest channel inside a rectangle tells whether bright, dimmed
 * or no text is there. Probe coordinates depend on the widget sizes chosen in the same test, so
 * the two have to change together.
 */
#include "ui/CustomLookAndFeel.h"

#include "ui/ColorProperties.h"
#include "ui/DesignProperties.h"

#include "GuiTestSupport.h"

using namespace GuiTestSupport;

namespace
{
class CustomLookAndFeelTest : public GuiTest
{
protected:
    CustomLookAndFeel lookAndFeel;
};

/** A white 20 x 20 square drawable, or one of another size at an offset. */
std::unique_ptr<juce::DrawablePath> makeSquare (juce::Rectangle<float> area = { 0, 0, 20, 20 })
{
    auto drawable = std::make_unique<juce::DrawablePath>();
    juce::Path path;
    path.addRectangle (area);
    drawable->setPath (path);
    drawable->setFill (juce::Colours::white);
    return drawable;
}

juce::Image renderButton (juce::Button& button, juce::LookAndFeel& lookAndFeel, juce::Button::ButtonState state, bool enabled = true, int width = 120, int height = 40)
{
    // Enablement goes first: when it changes, the button works out its state afresh, which would
    // overwrite a state set earlier.
    button.setEnabled (enabled);
    button.setState (state);
    return renderWith (button, lookAndFeel, width, height);
}
} // namespace

//==============================================================================
TEST (CustomLookAndFeelTimeText, TruncatesHundredthsAndDoesNotCapMinutes)
{
    // In binary floating point 0.29 * 100 comes to just under 29 and 0.57 * 100 to just under 57,
    // so truncation gives 28 and 56. 6000 seconds are 100 minutes, which take three digits instead
    // of rolling over into hours.
    const std::pair<double, const char*> cases[] = {
        { 0.0, "00:00:00" },
        { 75.5, "01:15:50" },
        { 0.29, "00:00:28" },
        { 0.57, "00:00:56" },
        { 3599.999, "59:59:99" },
        { 6000.0, "100:00:00" },
        { 9.5, "00:09:50" },
        { 600.0, "10:00:00" },
    };

    for (const auto& [seconds, text] : cases)
        EXPECT_EQ (CustomLookAndFeel::valueToTimeString (seconds), text) << seconds;
}

//==============================================================================
TEST_F (CustomLookAndFeelTest, IconsAreCentredAndOnlyEverReduced)
{
    struct Case
    {
        juce::Rectangle<float> drawn, target, expected;
    };

    // In the second row the scale is the smaller of 20/80 and 20/40, so 0.25: the icon becomes 20
    // x 10 and is centred at y = (20 - 10) / 2 = 5. The third row scales by 20/40 = 0.5, and its
    // drawing's own offset of 5, 5 must not shift the result.
    const Case cases[] = {
        { { 0, 0, 20, 20 }, { 10, 10, 40, 40 }, { 20, 20, 20, 20 } },  // smaller: own size, centred
        { { 0, 0, 80, 40 }, { 0, 0, 20, 20 }, { 0, 5, 20, 10 } },      // larger: reduced, proportions kept
        { { 5, 5, 40, 40 }, { 100, 0, 20, 40 }, { 100, 10, 20, 20 } }, // offset drawing bounds
    };

    for (const auto& c : cases)
    {
        auto drawable = makeSquare (c.drawn);
        paintImage (200, 100, [&] (juce::Graphics& g)
            { CustomLookAndFeel::drawIcon (g, c.target, *drawable, 1.0f); });
        // drawIcon leaves its placement behind as the drawable's transform, so applying that to
        // the drawn bounds gives the final rectangle without reading pixels.
        const auto placed = c.drawn.transformedBy (drawable->getTransform());
        EXPECT_EQ (placed, c.expected) << c.drawn.toString() << " into " << c.target.toString();
    }

    // A drawing without content has no size to derive a scale from. It starts with a scale of 3 so
    // that the check fails if drawIcon merely leaves the old transform alone.
    juce::DrawableComposite empty;
    empty.setTransform (juce::AffineTransform::scale (3.0f));
    paintImage (10, 10, [&] (juce::Graphics& g)
        { CustomLookAndFeel::drawIcon (g, { 0, 0, 10, 10 }, empty, 1.0f); });
    EXPECT_TRUE (empty.getTransform().isIdentity());
}

//==============================================================================
TEST_F (CustomLookAndFeelTest, TextButtonStatesAndDisabledText)
{
    struct Case
    {
        juce::Button::ButtonState state;
        bool enabled;
        juce::uint32 plate;
        bool brightText;
    };

    // Disabling keeps the plate of the normal state and changes only the text, which must end up
    // dimmer than 230 but still above 120, so that it stays readable.
    const Case cases[] = {
        { juce::Button::buttonNormal, true, 0xff262945, true },
        { juce::Button::buttonOver, true, 0xff2e314c, true },
        { juce::Button::buttonDown, true, 0xff22253e, true },
        { juce::Button::buttonNormal, false, 0xff262945, false },
    };

    for (const auto& c : cases)
    {
        juce::TextButton button ("OK");
        button.setColour (juce::TextButton::buttonColourId, juce::Colours::red); // never used
        const auto image = renderButton (button, lookAndFeel, c.state, c.enabled);
        SCOPED_TRACE (c.state);

        EXPECT_TRUE (pixelIs (image, 10, 20, juce::Colour (c.plate)));
        EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0) << "corners are rounded";
        const auto text = brightestChannelIn (image, { 40, 10, 40, 20 });
        EXPECT_EQ (text > 230, c.brightText) << text;
        EXPECT_GT (text, 120);
    }
}

TEST_F (CustomLookAndFeelTest, SwitchesShowTheirStateAndDimWhenDisabled)
{
    struct Case
    {
        bool on, enabled;
        juce::Point<int> knob, track;
        juce::Colour trackColour;
    };

    const auto none = juce::Colour();
    // The knob sits around x 10 when off and x 22 when on, so the track is probed on the side the
    // knob has left free. An off switch has no track fill, hence the transparent colour.
    const Case cases[] = {
        { false, true, { 10, 12 }, { 24, 12 }, none },
        { true, true, { 22, 12 }, { 5, 12 }, ColorProperties::electricBlue },
        { true, false, { 22, 12 }, { 5, 12 }, ColorProperties::electricBlue.withAlpha (0.5f) },
    };

    for (const auto& c : cases)
    {
        juce::ToggleButton toggle ("Brand melody");
        toggle.setToggleState (c.on, juce::dontSendNotification);
        const auto image = renderButton (toggle, lookAndFeel, juce::Button::buttonNormal, c.enabled, 160, 24);
        SCOPED_TRACE (c.on);

        // Over the page, a disabled switch shows everything at half strength.
        const auto page = flattenOn (image, ColorProperties::pageBackgroundColor);
        const auto strength = c.enabled ? 1.0f : 0.5f;
        // Rebuilds the layers in painting order: page, blue track, white knob. When on and
        // disabled, the page is mixed half with blue and that result half with white, because the
        // knob lies over an already faded track. When off there is no track beneath, so white is
        // mixed straight into the page.
        const auto knob = ColorProperties::pageBackgroundColor.interpolatedWith (
            c.on ? ColorProperties::pageBackgroundColor.interpolatedWith (ColorProperties::electricBlue, strength)
                       .interpolatedWith (ColorProperties::white, strength)
                 : ColorProperties::white,
            c.on ? 1.0f : strength);
        EXPECT_TRUE (pixelIs (page, c.knob.x, c.knob.y, knob, 3));
        EXPECT_TRUE (pixelIs (image, c.track.x, c.track.y, c.trackColour, 3));
        // The expected alpha is taken from the pixel itself, so this checks the outline's colour
        // and not how strongly the edge covers the pixel.
        EXPECT_TRUE (pixelIs (image.getPixelAt (16, 2).getAlpha() > 0 ? image : juce::Image(), 16, 2, ColorProperties::highlightedItemColor.withAlpha (image.getPixelAt (16, 2).getAlpha()), 4))
            << "track outline";
        EXPECT_GT (brightestChannelIn (image, { 40, 0, 120, 24 }), 120) << "label";
    }
}

TEST_F (CustomLookAndFeelTest, DrawableButtonsFillWithTheGradientOnlyWhenNoColourIsSet)
{
    struct Case
    {
        juce::Colour background;
        juce::Button::ButtonState state;
        juce::uint32 bottom, top;
    };

    // The default colour is fully transparent and stands for "not set", which selects the
    // gradient. The last row has an alpha of just 1, yet it counts as set and must come out flat
    // and unchanged.
    const Case cases[] = {
        { {}, juce::Button::buttonNormal, 0xff3339ec, 0xff555aef },
        { {}, juce::Button::buttonOver, 0xff4247ed, 0xff6165f0 },
        { {}, juce::Button::buttonDown, 0xff2e33d6, 0xff5055dc },
        { ColorProperties::red, juce::Button::buttonNormal, 0xffba2e0b, 0xffba2e0b },
        { juce::Colour (0x01000000), juce::Button::buttonNormal, 0x01000000, 0x01000000 },
    };

    for (const auto& c : cases)
    {
        juce::DrawableButton button ("b", juce::DrawableButton::ImageFitted);
        button.setColour (juce::DrawableButton::backgroundColourId, c.background);
        const auto image = renderButton (button, lookAndFeel, c.state, true, 160, 41);
        SCOPED_TRACE (c.background.toString() + " " + juce::String (c.state));

        // The gradient runs from the bottom edge (y 41) to the top edge (y 0).
        EXPECT_TRUE (pixelIs (image, 20, 40, juce::Colour (c.bottom), 3));
        // The height of 41 puts the centre of row 20 at 20.5, exactly half way. In the normal
        // state red runs from 0x33 (51) to 0x55 (85), so 68 is expected here.
        EXPECT_TRUE (pixelIs (image, 20, 20, juce::Colour (c.bottom).interpolatedWith (juce::Colour (c.top), 0.5f), 3));
    }
}

TEST_F (CustomLookAndFeelTest, DrawableButtonContentPlacesTheIconBesideItsText)
{
    struct Case
    {
        juce::String text;
        bool iconOnRight;
        int expectedIconX; // -1: icon left of the text, -2: right of it
    };

    // Without text the side does not matter: the 20-pixel icon is centred in 100 pixels, at (100 -
    // 20) / 2 = 40.
    const Case cases[] = { { "", false, 40 }, { "", true, 40 }, { "Export", false, -1 }, { "Export", true, -2 } };

    for (const auto& c : cases)
    {
        juce::DrawableButton button (c.text, juce::DrawableButton::ImageFitted);
        auto square = makeSquare();
        button.setImages (square.get());
        button.getProperties().set ("iconOnRight", c.iconOnRight);
        const auto image = renderButton (button, lookAndFeel, juce::Button::buttonNormal, true, 100, 40);
        SCOPED_TRACE (c.text + (c.iconOnRight ? " right" : " left"));

        // The white square is the only fully white block of 20 x 20; find its left edge.
        int iconX = -100;
        // Tests two opposite corners of the square, one row inside its top and bottom: centred in
        // 40 pixels it covers rows 10 to 29. Stopping before x 80 keeps x + 19 within the image.
        for (int x = 0; x < 80 && iconX < 0; ++x)
            if (image.getPixelAt (x, 11) == juce::Colours::white && image.getPixelAt (x + 19, 28) == juce::Colours::white)
                iconX = x;

        ASSERT_GE (iconX, 0);

        // The text areas start 6 pixels beyond the icon's right edge or end 6 pixels before its
        // left edge, so the white of the icon itself cannot pass for text.
        if (c.expectedIconX >= 0)
            EXPECT_EQ (iconX, c.expectedIconX);
        else if (c.expectedIconX == -1)
            EXPECT_GT (brightestChannelIn (image, { iconX + 26, 12, 20, 16 }), 200) << "text after the icon";
        else
            EXPECT_GT (brightestChannelIn (image, { juce::jmax (0, iconX - 20), 12, 14, 16 }), 200) << "text before the icon";

        // Row 9 is the one just above the icon, so the button's fill must show there. The wide
        // tolerance of 30 allows for the gradient.
        EXPECT_TRUE (pixelIs (image, iconX + 10, 9, ColorProperties::electricBlue, 30)) << "icon is 20 high, centred";
    }
}

TEST_F (CustomLookAndFeelTest, DisabledDrawableButtonIsHalfTransparent)
{
    juce::DrawableButton button ("Save", juce::DrawableButton::ImageFitted);
    const auto image = renderButton (button, lookAndFeel, juce::Button::buttonNormal, false, 160, 41);

    EXPECT_NEAR (image.getPixelAt (20, 40).getAlpha(), 0x80, 2);
    const auto onBlack = flattenOn (image, juce::Colours::black);
    // On black, the fill's blue channel of about 237 drops to about 119 at half strength, and
    // half-strength white over that gives about 187. Text at full strength would reach 255 and
    // break the upper limit.
    EXPECT_LT (brightestChannelIn (onBlack, { 60, 10, 40, 20 }), 200);
    EXPECT_GT (brightestChannelIn (onBlack, { 60, 10, 40, 20 }), 150);
}

//==============================================================================
TEST_F (CustomLookAndFeelTest, PopupMenuItemsRoundTheEndsOfTheMenu)
{
    struct Case
    {
        int itemId;
        bool breakAfter;
        bool roundTop, roundBottom;
    };

    // Item id 1 marks the first entry and rounds the top; a break after any other item marks the
    // end of a column and rounds the bottom.
    const Case cases[] = {
        { 1, true, true, false }, // the first item wins over the column end
        { 2, true, false, true },
        { 2, false, false, false },
    };

    for (const auto& c : cases)
    {
        juce::PopupMenu::Item item ("Build Up");
        item.itemID = c.itemId;
        item.shouldBreakAfter = c.breakAfter;

        const auto image = paintImage (200, 40, [&] (juce::Graphics& g)
            { lookAndFeel.drawPopupMenuItemWithOptions (g, { 0, 0, 200, 40 }, false, item, {}); });
        SCOPED_TRACE (c.itemId);

        // Both probes lie in the left corners of the item, where a rounded end leaves the pixel
        // mostly transparent and a square one fills it.
        EXPECT_EQ (image.getPixelAt (2, 1).getAlpha() < 128, c.roundTop);
        EXPECT_EQ (image.getPixelAt (2, 38).getAlpha() < 128, c.roundBottom);
        EXPECT_TRUE (pixelIs (image, 100, 3, ColorProperties::backgroundColor));
    }

    juce::PopupMenu::Item highlighted ("Climax");
    const auto image = paintImage (200, 40, [&] (juce::Graphics& g)
        { lookAndFeel.drawPopupMenuItemWithOptions (g, { 0, 0, 200, 40 }, true, highlighted, {}); });
    EXPECT_TRUE (pixelIs (image, 150, 20, ColorProperties::highlightedItemColor));
}

TEST_F (CustomLookAndFeelTest, ComboBoxBodyFollowsTheButtonAndTheMouse)
{
    juce::ComboBox box;
    box.addItem ("Climax", 3);
    box.setSelectedId (3);
    box.setBounds (0, 0, 200, 40);

    // Only the body shade depends on the down flag; rim, text and chevron must pass the same
    // checks in both rounds.
    for (const auto down : { false, true })
    {
        const auto image = paintImage (200, 40, [&] (juce::Graphics& g)
            { lookAndFeel.drawComboBox (g, 200, 40, down, 0, 0, 200, 40, box); });

        EXPECT_TRUE (pixelIs (image, 100, 0, ColorProperties::highlightedItemColor)) << "rim";
        EXPECT_TRUE (pixelIs (image, 20, 4, juce::Colour (down ? 0xff141523 : 0xff0c0d16)));
        EXPECT_GT (brightestChannelIn (image, { 41, 10, 60, 20 }), 200) << "text at x = height + 1";
        EXPECT_TRUE (pixelIs (image, 184, 21, ColorProperties::titleTextColor, 60)) << "chevron";
    }
}

TEST_F (CustomLookAndFeelTest, SliderThumbIsClampedToTheTrack)
{
    juce::Slider slider (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
    slider.setRange (0.0, 100.0);

    struct Case
    {
        float sliderPos;
        int thumbProbeX;
    };

    // The track runs from 0 to 600. A position of 700 must be pulled back to the right end, so the
    // thumb is found at x 602; the image is 620 wide so that the part past the track is not cut
    // off.
    const Case cases[] = { { 300.0f, 300 }, { 1.0f, 2 }, { 700.0f, 602 } };

    for (const auto& c : cases)
    {
        const auto image = paintImage (620, 40, [&] (juce::Graphics& g)
            { lookAndFeel.drawLinearSlider (g, 0, 0, 600, 40, c.sliderPos, 0, 600, juce::Slider::LinearHorizontal, slider); });
        SCOPED_TRACE (c.sliderPos);

        // Thumb and track share one colour, so the thumb is probed at row 12, above the track. The
        // last check confirms that this row is empty away from the thumb.
        EXPECT_TRUE (pixelIs (image, c.thumbProbeX, 12, ColorProperties::itemColor));
        EXPECT_TRUE (pixelIs (image, 200, 20, ColorProperties::itemColor)) << "track";
        EXPECT_EQ (image.getPixelAt (200, 12).getAlpha(), 0);
    }
}

TEST_F (CustomLookAndFeelTest, SliderUsesItsWholeAreaAndShowsTimes)
{
    juce::Slider slider (juce::Slider::LinearHorizontal, juce::Slider::TextBoxBelow);
    slider.setRange (0.0, 75.5);
    slider.setValue (0.29);
    slider.setLookAndFeel (&lookAndFeel);
    slider.setBounds (0, 0, 600, 40);

    // The slider asks for a text box below, but the layout must ignore that and give the full
    // bounds to the track, since the look-and-feel draws the times itself.
    const auto layout = lookAndFeel.getSliderLayout (slider);
    EXPECT_EQ (layout.sliderBounds, juce::Rectangle<int> (0, 0, 600, 40));
    EXPECT_TRUE (layout.textBoxBounds.isEmpty());

    const auto image = snapshot (slider);
    EXPECT_GT (brightestChannelIn (image, { 0, 30, 100, 10 }), 200) << "value at the bottom left";
    EXPECT_GT (brightestChannelIn (image, { 500, 30, 100, 10 }), 200) << "maximum at the bottom right";
    // The strip between the two times must stay dark, so no further text is drawn in the middle.
    EXPECT_LT (brightestChannelIn (image, { 150, 30, 300, 10 }), 60);
    slider.setLookAndFeel (nullptr);
}

TEST_F (CustomLookAndFeelTest, FixedSizesAndCallOutBox)
{
    // The width goes in as 123 and must come back untouched, while the height is overwritten with
    // 40 whatever standard height (here 17) is passed.
    int width = 123, height = 0;
    lookAndFeel.getIdealPopupMenuItemSize ("x", true, 17, width, height);
    EXPECT_EQ (width, 123);
    EXPECT_EQ (height, 40);
    EXPECT_EQ (lookAndFeel.getDefaultMenuBarHeight(), 32);
    EXPECT_EQ (lookAndFeel.getAlertWindowButtonHeight(), 40);
    EXPECT_FLOAT_EQ (lookAndFeel.getAlertWindowTitleFont().getHeight(), 24.0f);
    EXPECT_FLOAT_EQ (lookAndFeel.getAlertWindowMessageFont().getHeight(), 18.0f);
    EXPECT_FLOAT_EQ (lookAndFeel.getAlertWindowFont().getHeight(), 12.0f);
    // A fully transparent menu background keeps the cut corners of the first and last items from
    // being filled in behind them.
    EXPECT_EQ (lookAndFeel.findColour (juce::PopupMenu::backgroundColourId).getARGB(), 0u);

    juce::Component parent;
    parent.setSize (400, 400);
    juce::Label content;
    content.setSize (50, 50);
    // The box refers to its content and parent instead of owning them, so both are declared before
    // it and outlive it.
    juce::CallOutBox box (content, { 100, 100, 10, 10 }, &parent);
    EXPECT_EQ (lookAndFeel.getCallOutBoxBorderSize (box), 6);
    EXPECT_FLOAT_EQ (lookAndFeel.getCallOutBoxCornerSize (box), 8.0f);

    juce::Path path;
    path.addRectangle (0, 0, 10, 10);
    // The method takes its cache image by reference, so a named variable is needed even though it
    // is not looked at afterwards.
    juce::Image unused;
    const auto image = paintImage (10, 10, [&] (juce::Graphics& g)
        { lookAndFeel.drawCallOutBoxBackground (box, g, path, unused); });
    EXPECT_TRUE (pixelIs (image, 5, 5, juce::Colour (0xff4a4c64), 1));
}

TEST_F (CustomLookAndFeelTest, TextWithoutAFontOfItsOwnIsSetInTheDesignTypeface)
{
    using DesignProperties::FontType;
    // The default is switched before the cache is cleared, so that the fonts below are resolved
    // through this look-and-feel and not served from typefaces cached earlier.
    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
    juce::Typeface::clearTypefaceCache();

    // Typefaces are compared by pointer, so the differing heights (14 here, 15 for Body) play no
    // part. Plain text maps to the Body face and bold text to the BodyLarge one.
    EXPECT_EQ (juce::Font (14.0f).getTypefacePtr(), DesignProperties::getFont (FontType::Body).getTypefacePtr());
    EXPECT_EQ (juce::Font (17.0f, juce::Font::bold).getTypefacePtr(), DesignProperties::getFont (FontType::BodyLarge).getTypefacePtr());
    EXPECT_EQ (juce::Font ("Inter", 14.0f, juce::Font::plain).getTypefacePtr()->getName(), "Inter") << "a named font stays itself";

    // Undoes the global setup, or later tests would inherit this default and its cached faces. The
    // checks above are EXPECTs, so a failed one still lets execution get here.
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    juce::Typeface::clearTypefaceCache();
}

TEST_F (CustomLookAndFeelTest, FileDialogTitleStandsAloneInTheTypeScale)
{
    using DesignProperties::FontType;
    const auto titleOnly = lookAndFeel.createFileChooserHeaderText ("Ouvrir un fichier", {});

    ASSERT_EQ (titleOnly.getNumAttributes(), 1);
    EXPECT_EQ (titleOnly.getText(), "Ouvrir un fichier") << "no blank lines below it, so it stands centred in the header";
    EXPECT_EQ (titleOnly.getAttribute (0).font, DesignProperties::getFont (FontType::Subtitle));

    const auto withInstructions = lookAndFeel.createFileChooserHeaderText ("Ouvrir un fichier", "Pick a video");
    // One attribute run for the title and one for the instructions. It is an ASSERT because
    // reading run 1 is only valid when both exist.
    ASSERT_EQ (withInstructions.getNumAttributes(), 2);
    EXPECT_EQ (withInstructions.getAttribute (1).font, DesignProperties::getFont (FontType::Body));
}
