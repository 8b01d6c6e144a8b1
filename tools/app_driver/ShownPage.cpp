/*
 * Tells the pages apart by sampling at most two pixels of a grab, at places worked out from the
 * program's own layout. The first pixel, at menu bar height, separates the editing page from the
 * rest; only on a plain page background is a second one read where the login card would be.
 */
#include "ShownPage.h"

#include "app/LoginPageLayout.h"
#include "app/MainComponent.h"
#include "ui/ColorProperties.h"

namespace
{
// Allows each channel to be off by up to 3: 100 against 103 matches, 104 does not.
bool near (juce::Colour actual, juce::Colour expected)
{
    const auto close = [] (int a, int b)
    { return std::abs (a - b) <= 3; };
    return close (actual.getRed(), expected.getRed()) && close (actual.getGreen(), expected.getGreen()) && close (actual.getBlue(), expected.getBlue());
}
} // namespace

ShownPage::Page ShownPage::read (const juce::Image& screen)
{
    if (!screen.isValid())
        return Page::none;

    // The middle of the screen's top, or the menu bar's background past its six 74-pixel menus.
    const auto top = screen.getPixelAt (juce::jmax (screen.getWidth() / 2, 6 * 74 + 10), MainComponent::menuBarHeight / 2);

    if (near (top, ColorProperties::itemColor))
        return Page::editing;

    if (!near (top, ColorProperties::pageBackgroundColor))
        return Page::none;

    const auto card = LoginPageLayout::forSize (screen.getWidth(), screen.getHeight()).card;
    // A point near the card's lower left corner, 8 pixels in and 20 up.
    const auto insideCard = screen.getPixelAt (card.getX() + 8, card.getBottom() - 20);
    return near (insideCard, ColorProperties::itemColor) ? Page::login : Page::onBoarding;
}

const char* ShownPage::describe (Page page)
{
    switch (page)
    {
        case Page::none:
            return "no page";
        case Page::login:
            return "the login page";
        case Page::onBoarding:
            return "the onboarding page";
        case Page::editing:
            return "the editing page";
    }

    // Reached only by a value outside the enumeration.
    return "";
}
