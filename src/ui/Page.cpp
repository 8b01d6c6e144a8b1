/*
 * Sets up what the application's pages share: button text colours, a background picture and a
 * wordmark over it. Derived pages add their own children and do the layout, while the plain fill
 * painted here shows wherever the artwork does not cover.
 */
#include "ui/Page.h"

#include "ui/ColorProperties.h"
#include "ui/ResourceIcon.h"

Page::Page (AssetManager* assetManagerToUse, AudioKernel* audioKernelToUse)
    : assetManager (assetManagerToUse)
    , audioKernel (audioKernelToUse)
    , logoImage (std::make_unique<juce::ImageComponent>())
    , backgroundImage (std::make_unique<juce::ImageComponent>())
{
    pageLookAndFeel.setColour (juce::TextButton::textColourOnId, ColorProperties::white);
    pageLookAndFeel.setColour (juce::TextButton::textColourOffId, ColorProperties::lightTextColor);
    setLookAndFeel (&pageLookAndFeel);

    // Both pictures come through the image cache, so all pages share one decoded copy.
    backgroundImage->setImage (ResourceIcon::getImage ("page_background_png"), juce::RectanglePlacement::stretchToFit);
    addAndMakeVisible (*backgroundImage);

    logoImage->setImage (ResourceIcon::getImage ("wordmark_png"));
    addAndMakeVisible (*logoImage);
}

Page::~Page()
{
    // The look-and-feel is a member and is destroyed before the Component base, so the component
    // must let go of it first.
    setLookAndFeel (nullptr);
}

void Page::paint (juce::Graphics& g)
{
    g.setColour (ColorProperties::pageBackgroundColor);
    g.fillAll();
}
