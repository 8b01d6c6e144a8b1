/*
 * Checks the credits panel that lies over the browser: where its parts are placed at normal and
 * cramped sizes, and what it shows as packages change. The layout tests only resize the overlay
 * and read the bounds of its children. The last test puts it over a painted backdrop, so that
 * dimming, rim and panel can be told apart by pixel colour, and then closes it.
 */
#include "browser/AudioTrackCreditsOverlay.h"

#include "DialogTestSupport.h"

using namespace DialogTestSupport;
using namespace GuiTestSupport;
using Rect = juce::Rectangle<int>;

namespace
{
class AudioTrackCreditsOverlayTest : public DialogTest
{
protected:
    AudioTrackCreditsOverlay overlay;
};

/** A stand-in for the browser under the overlay: rows of light and dark bands. */
class BrowserBackdrop : public juce::Component
{
public:
    void paint (juce::Graphics& g) override
    {
        g.fillAll (ColorProperties::deepBlue700);
        g.setColour (ColorProperties::grey);

        // One-pixel lines at y = 0, 88, 176 and so on, which leaves the rows between them in the
        // plain background colour for pixel checks.
        for (int y = 0; y < getHeight(); y += 88)
            g.fillRect (0, y, getWidth(), 1);
    }
};
} // namespace

TEST_F (AudioTrackCreditsOverlayTest, LayoutOfTheCentredPanel)
{
    overlay.setSize (960, 800);

    // The panel takes 40 % of each dimension and is centred: 960 gives a width of 384 and a left
    // edge of (960 - 384) / 2 = 288. The captions start 24 pixels further in, at 312.
    EXPECT_EQ (AudioTrackCreditsOverlay::getPanelBounds (960, 800), Rect (288, 240, 384, 320));
    EXPECT_EQ (overlay.titleLabel.getBounds(), Rect (294, 243, 372, 80));
    EXPECT_EQ (overlay.packageNameLabel.getBounds(), Rect (312, 328, 336, 36));
    EXPECT_EQ (overlay.rightsCaption.getBounds(), Rect (312, 380, 110, 24));
    EXPECT_EQ (overlay.rightsLabel.getBounds(), Rect (422, 380, 214, 24));
    EXPECT_EQ (overlay.isrcCaption.getBounds(), Rect (312, 420, 110, 24));
    EXPECT_EQ (overlay.isrcLabel.getBounds(), Rect (422, 420, 214, 24));
    EXPECT_EQ (overlay.closeButton.getBounds(), Rect (446, 496, 68, 40));
}

TEST_F (AudioTrackCreditsOverlayTest, SmallOverlaysSqueezeTheValuesButKeepTheCloseButton)
{
    struct Case
    {
        int width, height;
        Rect caption, value, close;
    };

    // The close button keeps 68 x 40 in every case and stays 64 pixels above the panel's bottom
    // edge. At a height of 150 the panel spans 45 to 105, so the button starts at 41, slightly
    // above the panel.
    const Case cases[] = {
        // Panel 160 wide: the values get no width.
        { 400, 800, { 144, 380, 110, 24 }, { 254, 380, 0, 24 }, { 166, 496, 68, 40 } },
        // Content 72 wide: the captions take all of it.
        { 300, 800, { 114, 380, 72, 24 }, { 186, 380, 0, 24 }, { 116, 496, 68, 40 } },
        // Content height used up: the later slices are empty.
        { 960, 150, { 312, 81, 110, 0 }, { 422, 81, 214, 0 }, { 446, 41, 68, 40 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));
        overlay.setSize (c.width, c.height);
        EXPECT_EQ (overlay.rightsCaption.getBounds(), c.caption);
        EXPECT_EQ (overlay.rightsLabel.getBounds(), c.value);
        // Only the width is compared, because this label sits on a lower line than the rights
        // label.
        EXPECT_EQ (overlay.isrcLabel.getWidth(), c.value.getWidth());
        EXPECT_EQ (overlay.closeButton.getBounds(), c.close);
    }
}

TEST_F (AudioTrackCreditsOverlayTest, ShowsTheCreditsOfEachPackageAndCloseOnlyHides)
{
    BrowserBackdrop browser;
    browser.setSize (960, 800);
    browser.addAndMakeVisible (overlay);
    overlay.setBounds (browser.getLocalBounds());
    // Hidden first, so that the visibility checked below can only come from showCredits().
    overlay.setVisible (false);

    const auto titleFont = overlay.titleLabel.getFont();
    // Texts present before any credits are set; the ISRC placeholder has the 12 characters of a
    // real code.
    EXPECT_EQ (overlay.rightsLabel.getText(), "No Data");
    EXPECT_EQ (overlay.isrcLabel.getText().length(), 12);

    overlay.showCredits ("Corvane Pulse", "Brevalle / Melodrift", "FRZ032400001");
    EXPECT_TRUE (overlay.isVisible());
    snapshot (browser, "credits");

    // The second call comes while the overlay is still open, and its empty ISRC must clear the
    // previous code instead of leaving it on show.
    overlay.showCredits ("Aurora Drift", "Brevalle / Melodrift", "");
    EXPECT_EQ (overlay.packageNameLabel.getText(), "Aurora Drift");
    EXPECT_EQ (overlay.isrcLabel.getText(), "");
    EXPECT_EQ (overlay.titleLabel.getText(), "Credits");
    EXPECT_EQ (overlay.rightsCaption.getText(), "Copyright");
    EXPECT_EQ (overlay.isrcCaption.getText(), "ISRC Number");
    EXPECT_EQ (overlay.titleLabel.getFont(), titleFont);

    const auto image = snapshot (browser);
    // The point lies outside the panel and between the backdrop's lines at 88 and 176, so it shows
    // the background colour mixed half with black.
    EXPECT_TRUE (pixelIs (image, 100, 100, ColorProperties::deepBlue700.interpolatedWith (juce::Colours::black, 0.5f), 3)) << "the browser is dimmed";
    EXPECT_TRUE (pixelIs (image, 288 + 2, 240 + 160, ColorProperties::deepBlue500)) << "the panel's rim";
    // x = 298 is inside the rim but left of the content at 312, so no text can cover the point.
    EXPECT_TRUE (pixelIs (image, 288 + 10, 240 + 300, ColorProperties::deepBlue700)) << "the panel";

    click (overlay.closeButton);
    EXPECT_FALSE (overlay.isVisible());
    EXPECT_EQ (overlay.packageNameLabel.getText(), "Aurora Drift") << "the values stay until the next credits";
}
