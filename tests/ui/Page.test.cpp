#include "ui/Page.h"

#include "ui/ColorProperties.h"

#include "GuiTestSupport.h"

using namespace GuiTestSupport;

namespace
{
class PageTest : public GuiTest
{
};

/** A page that shows its artwork as the start pages do: the background over the whole page and
    the wordmark centred near the top. */
class ArtworkPage : public Page
{
public:
    ArtworkPage()
        : Page (nullptr, nullptr)
    {
    }

    void resized() override
    {
        backgroundImage->setBounds (getLocalBounds());
        logoImage->setBounds ((getWidth() - 200) / 2, 60, 200, 120);
    }

    using Page::backgroundImage;
    using Page::logoImage;
};

/** A page that places nothing. */
class BarePage : public Page
{
public:
    BarePage()
        : Page (nullptr, nullptr)
    {
    }

    using Page::backgroundImage;
    using Page::logoImage;
};
} // namespace

TEST_F (PageTest, UnplacedArtworkLeavesOnlyTheBackgroundColour)
{
    BarePage page;
    page.setSize (900, 600);
    const auto image = snapshot (page, "bare-page");

    for (const auto& [x, y] : { std::pair{ 0, 0 }, std::pair{ 450, 300 }, std::pair{ 899, 599 }, std::pair{ 10, 590 } })
        EXPECT_TRUE (pixelIs (image, x, y, ColorProperties::pageBackgroundColor, 0)) << x << ", " << y;

    EXPECT_TRUE (page.backgroundImage->getBounds().isEmpty());
    EXPECT_TRUE (page.logoImage->getBounds().isEmpty());
}

TEST_F (PageTest, ArtworkLiesBehindEverythingThePageAdds)
{
    ArtworkPage page;
    juce::TextButton button ("Later child");
    page.addAndMakeVisible (button);

    ASSERT_EQ (page.getNumChildComponents(), 3);
    EXPECT_EQ (page.getChildComponent (0), page.backgroundImage.get());
    EXPECT_EQ (page.getChildComponent (1), page.logoImage.get());
    EXPECT_EQ (page.getChildComponent (2), &button);
    EXPECT_TRUE (page.backgroundImage->getName().isEmpty());
    EXPECT_TRUE (page.logoImage->getName().isEmpty());

    // Both pictures are the program's artwork at their full size, shared through the image cache.
    EXPECT_EQ (page.backgroundImage->getImage().getBounds(), juce::Rectangle<int> (0, 0, 1440, 900));
    EXPECT_EQ (page.logoImage->getImage().getBounds(), juce::Rectangle<int> (0, 0, 1600, 200));
    EXPECT_EQ (ArtworkPage().backgroundImage->getImage(), page.backgroundImage->getImage());
}

TEST_F (PageTest, BackgroundStretchesOverThePageAndTheWordmarkKeepsItsShape)
{
    ArtworkPage page;
    page.setSize (900, 600);
    const auto image = snapshot (page, "page-with-artwork");

    // The teal glow lights the lower left corner, the rose one the lower right, whatever the page size.
    const auto lowerLeft = image.getPixelAt (20, 590);
    EXPECT_GT (lowerLeft.getGreen(), lowerLeft.getRed() + 20);
    const auto lowerRight = image.getPixelAt (890, 590);
    EXPECT_GT (lowerRight.getRed(), lowerRight.getGreen() + 20);
    EXPECT_TRUE (pixelIs (image, 450, 300, ColorProperties::pageBackgroundColor, 8));

    // The 8:1 wordmark is centred in its 200 x 120 box: 25 high, white, nothing above or below.
    EXPECT_GT (brightestChannelIn (image, { 350, 108, 200, 25 }), 240);
    EXPECT_LT (brightestChannelIn (image, { 350, 60, 200, 45 }), 60);
    EXPECT_LT (brightestChannelIn (image, { 350, 136, 200, 44 }), 60);
}

TEST_F (PageTest, TextButtonsTakeThePageColours)
{
    BarePage page;
    page.setSize (300, 100);
    juce::TextButton button ("Login");
    button.setBounds (50, 30, 200, 40);
    page.addAndMakeVisible (button);

    EXPECT_EQ (button.findColour (juce::TextButton::textColourOnId), ColorProperties::white);
    EXPECT_EQ (button.findColour (juce::TextButton::textColourOffId), ColorProperties::lightTextColor);

    // The look draws every text button's text white, on or off.
    for (const auto on : { false, true })
    {
        button.setToggleState (on, juce::dontSendNotification);
        const auto image = snapshot (page, on ? "text-button-on" : "text-button-off");
        EXPECT_GT (brightestChannelIn (image, button.getBounds()), 240) << on;
    }
}
