/*
 * Draws a framed credits panel over a darkened background and places its labels and close button.
 * paint and resized both start from getPanelBounds, so the drawn frame and the child components
 * stay aligned. The constructor fills in placeholder texts, showCredits replaces the three value
 * texts, and closing only hides the component, so the texts last until the next call.
 */
#include "browser/AudioTrackCreditsOverlay.h"

#include "ui/ColorProperties.h"
#include "ui/DesignProperties.h"

namespace
{
using FontType = DesignProperties::FontType;

void setUp (juce::Label& label, const juce::String& text, FontType type, juce::Justification justification, juce::Colour colour)
{
    label.setText (text, juce::dontSendNotification);
    label.setFont (DesignProperties::getFont (type));
    label.setJustificationType (justification);
    label.setColour (juce::Label::textColourId, colour);
}
} // namespace

AudioTrackCreditsOverlay::AudioTrackCreditsOverlay()
{
    for (auto* child : std::initializer_list<juce::Component*>{ &titleLabel, &packageNameLabel, &rightsCaption, &rightsLabel, &isrcCaption, &isrcLabel, &closeButton })
        addAndMakeVisible (child);

    // setUp takes a font type rather than a font, so the bold title is set up by hand.
    auto titleFont = DesignProperties::getFont (FontType::Title);
    titleFont.setBold (true);
    titleLabel.setText ("Credits", juce::dontSendNotification);
    titleLabel.setFont (titleFont);
    titleLabel.setJustificationType (juce::Justification::centred);

    setUp (packageNameLabel, "Package Name", FontType::Title, juce::Justification::left, ColorProperties::white);
    setUp (rightsCaption, "Copyright", FontType::BodyLarge, juce::Justification::centredLeft, ColorProperties::grey);
    setUp (rightsLabel, "No Data", FontType::BodyLarge, juce::Justification::centredLeft, ColorProperties::white);
    setUp (isrcCaption, "ISRC Number", FontType::BodyLarge, juce::Justification::centredLeft, ColorProperties::grey);
    setUp (isrcLabel, "ZZMDR2400001", FontType::BodyLarge, juce::Justification::centredLeft, ColorProperties::white);

    closeButton.setButtonText ("Close");
    closeButton.onClick = [this]
    { setVisible (false); };
}

void AudioTrackCreditsOverlay::showCredits (const juce::String& packageName, const juce::String& rightsHolder, const juce::String& isrc)
{
    packageNameLabel.setText (packageName, juce::dontSendNotification);
    rightsLabel.setText (rightsHolder, juce::dontSendNotification);
    isrcLabel.setText (isrc, juce::dontSendNotification);
    setVisible (true);
    toFront (true);
}

// Margins are truncated, and the panel takes what is left: a width of 1005 gives margins of 301
// and a panel 403 wide.
juce::Rectangle<int> AudioTrackCreditsOverlay::getPanelBounds (int width, int height)
{
    const auto marginX = (int) (0.3 * (double) width);
    const auto marginY = (int) (0.3 * (double) height);
    return { marginX, marginY, juce::jmax (width - 2 * marginX, 0), juce::jmax (height - 2 * marginY, 0) };
}

void AudioTrackCreditsOverlay::paint (juce::Graphics& g)
{
    const auto panel = getPanelBounds (getWidth(), getHeight()).toFloat();

    g.fillAll (juce::Colour (0x80000000));

    g.setColour (ColorProperties::deepBlue500);
    g.fillRoundedRectangle (panel, 8.0f);

    g.setColour (ColorProperties::deepBlue700);
    // The inset of 6 pixels leaves the first fill visible as a border.
    g.fillRoundedRectangle (panel.getX() + 6.0f, panel.getY() + 6.0f, juce::jmax (panel.getWidth() - 12.0f, 0.0f), juce::jmax (panel.getHeight() - 12.0f, 0.0f), 8.0f);

    g.setColour (ColorProperties::deepBlue500);
    // Frames the title band with the same quarter of the panel height that resized gives
    // titleLabel; change both together.
    g.drawRect (juce::Rectangle<float> (panel.getX() + 3.0f, panel.getY() + 3.0f, panel.getWidth() - 6.0f, 0.25f * panel.getHeight()), 2.0f);
}

void AudioTrackCreditsOverlay::resized()
{
    const auto panel = getPanelBounds (getWidth(), getHeight());
    const auto mx = panel.getX(), my = panel.getY(), pw = panel.getWidth(), ph = panel.getHeight();
    const auto titleHeight = (int) (0.25f * (float) ph);

    titleLabel.setBounds (mx + 6, my + 3, juce::jmax (pw - 12, 0), titleHeight);

    // Raising the width to 48 before taking off 24 pixels of padding per side keeps the result
    // from going negative.
    const auto contentWidth = juce::jmax (pw, 48) - 48;
    juce::Rectangle<int> content (mx + 24, my + 24, contentWidth, juce::jmax (ph, 48) - 48);
    content.removeFromTop (juce::jmin (titleHeight - 16, content.getHeight()));

    packageNameLabel.setBounds (content.removeFromTop (36));

    const auto captionWidth = juce::jmin (110, contentWidth);
    // With 400 pixels of content the caption gets 110 and the value 278, ending 12 short of the
    // edge; with 100 the caption takes everything and the value gets 0.
    const auto valueWidth = juce::jmax (juce::jmin (contentWidth - captionWidth, contentWidth - 122), 0);

    // Each call cuts 40 pixels off the top of content, so the order of the calls is the order of
    // the rows.
    const auto placeRow = [&] (juce::Label& caption, juce::Label& value)
    {
        content.removeFromTop (16);
        const auto rowArea = content.removeFromTop (24);
        caption.setBounds (rowArea.getX(), rowArea.getY(), captionWidth, rowArea.getHeight());
        value.setBounds (rowArea.getX() + captionWidth, rowArea.getY(), valueWidth, rowArea.getHeight());
    };

    placeRow (rightsCaption, rightsLabel);
    placeRow (isrcCaption, isrcLabel);

    // Half the button's width, 34, centres it, and its lower edge ends 24 pixels above the
    // panel's.
    closeButton.setBounds (mx + pw / 2 - 34, my + ph - 64, 68, 40);
}
