/*
 * Draws a filter button and switches it between an idle and an active look. The look follows from
 * selectedItems: whoever writes that list has to call applySelection for the colours and icons,
 * and updateTitle for the count, since neither calls the other. The cross goes through
 * clearSelection, which does both and then reports through onChange. Hover colours apply only
 * while the button is idle, so the white active fill stays put under the mouse.
 */
#include "browser/AudioTrackTagButton.h"

#include "ui/ColorProperties.h"
#include "ui/DesignProperties.h"
#include "ui/ResourceIcon.h"

namespace
{
/** An icon button showing only the picture: the look-and-feel's plate behind it is made
    invisible, so that the icon sits on the filter button's own fill.
*/
std::unique_ptr<juce::DrawableButton> makeIconButton (const char* pictureName, juce::LookAndFeel_V4& lookAndFeel, bool takesClicks)
{
    // The look-and-feel is held by pointer, so it must outlive the button or be detached from it
    // first. The picture can be a local because setImages keeps its own copy.
    auto button = std::make_unique<juce::DrawableButton> (juce::String(), juce::DrawableButton::ImageOnButtonBackground);
    lookAndFeel.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    lookAndFeel.setColour (juce::ComboBox::outlineColourId, juce::Colours::transparentBlack);
    button->setLookAndFeel (&lookAndFeel);
    button->setInterceptsMouseClicks (takesClicks, false);

    juce::DrawableImage picture;
    picture.setImage (ResourceIcon::getImage (pictureName));
    button->setImages (&picture);
    button->setColour (juce::DrawableButton::backgroundColourId, juce::Colours::transparentBlack);
    button->setWantsKeyboardFocus (false);
    return button;
}
} // namespace

// fillColour copies normalColour in the initialiser list, which relies on normalColour being
// declared before it.
AudioTrackTagButton::AudioTrackTagButton (const juce::String& buttonTitle, const juce::StringArray& items, juce::Colour colour)
    : titleLabel (std::make_unique<juce::Label>())
    , normalColour (ColorProperties::deepBlue900)
    , hoverColour (ColorProperties::deepBlue700)
    , fillColour (normalColour)
    , outlineColour (ColorProperties::deepBlue500)
    , title (buttonTitle)
    , allItems (items)
{
    // The look-and-feels are declared after the icon buttons: the buttons are made once they exist.
    arrowButton = makeIconButton ("chevron_down_png", arrowLookAndFeel, false);
    // Only the cross takes clicks. The arrow lets them through, so pressing it counts as pressing
    // the filter button itself.
    clearButton = makeIconButton ("cross_dark_png", clearLookAndFeel, true);
    clearButton->onClick = [this]
    { clearSelection(); };

    addAndMakeVisible (*titleLabel);
    addAndMakeVisible (*arrowButton);
    addAndMakeVisible (*clearButton);

    titleLabel->setFont (DesignProperties::getFont (DesignProperties::FontType::Control));
    titleLabel->setColour (juce::Label::textColourId, ColorProperties::white);
    titleLabel->setJustificationType (juce::Justification::centred);
    titleLabel->setText (title, juce::dontSendNotification);
    titleLabel->setInterceptsMouseClicks (false, false);
    clearButton->setVisible (false);

    // A category colour becomes the hover fill, and a darker shade of it the resting fill.
    // fillColour is set as well because paint reads only that one.
    if (colour.getAlpha() != 0)
    {
        normalColour = fillColour = colour.darker (0.4f);
        hoverColour = colour;
    }

    setWantsKeyboardFocus (false);
    filterItems ({});
}

AudioTrackTagButton::~AudioTrackTagButton()
{
    // The look-and-feels are destroyed before the icon buttons that use them.
    arrowButton->setLookAndFeel (nullptr);
    clearButton->setLookAndFeel (nullptr);
}

void AudioTrackTagButton::filterItems (const juce::StringArray& available)
{
    // An empty list means no restriction, so this call cannot be used to show no items at all.
    if (available.isEmpty())
    {
        shownItems = allItems;
        return;
    }

    // Walking allItems instead of the argument keeps the button's own order: with A, B, C in
    // allItems, available C, A gives A, C. The comparison is case-sensitive.
    shownItems.clear();

    for (const auto& item : allItems)
        if (available.contains (item))
            shownItems.add (item);
}

void AudioTrackTagButton::updateTitle (const juce::StringArray& selection)
{
    // The text is built from the untouched title each time, so counts never pile up: "Brand" with
    // two entries reads "Brand (2)", and with none "Brand" again.
    const auto shown = selection.isEmpty() ? title : title + " (" + juce::String (selection.size()) + ")";
    titleLabel->setText (shown, juce::dontSendNotification);
}

void AudioTrackTagButton::applySelection()
{
    active = !selectedItems.isEmpty();

    if (active)
    {
        fillColour = ColorProperties::white;
        outlineColour = juce::Colours::transparentBlack;
        // The fill is white now, so the text changes from white to the hover colour to stay
        // readable.
        titleLabel->setColour (juce::Label::textColourId, hoverColour);
        arrowButton->setVisible (false);
        clearButton->setVisible (true);
        repaint();
        return;
    }

    showIdle();
}

void AudioTrackTagButton::clearSelection()
{
    // The list is emptied first because applySelection derives the active state from it. onChange
    // comes last, so its receiver finds the selection and the look already updated.
    selectedItems.clear();
    applySelection();
    updateTitle (selectedItems);

    if (onChange)
        onChange();
}

juce::String AudioTrackTagButton::capitaliseWords (const juce::String& text)
{
    // Runs of white space collapse to one blank and the rest of each word is lowered: "  deep
    // HOUSE" becomes "Deep House". A hyphen does not split, so "lo-fi" becomes "Lo-fi".
    juce::StringArray words;
    words.addTokens (text, " \t\n\r", {});
    words.trim();
    words.removeEmptyStrings (true);

    for (auto& word : words)
        word = word.substring (0, 1).toUpperCase() + word.substring (1).toLowerCase();

    return words.joinIntoString (" ");
}

void AudioTrackTagButton::mouseEnter (const juce::MouseEvent& e)
{
    if (!active)
    {
        fillColour = hoverColour;
        outlineColour = juce::Colours::white;
        repaint();
    }

    // The base class still needs the event to track its own mouse-over state.
    juce::TextButton::mouseEnter (e);
}

void AudioTrackTagButton::mouseExit (const juce::MouseEvent& e)
{
    if (!active)
        showIdle();

    juce::TextButton::mouseExit (e);
}

void AudioTrackTagButton::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    g.setColour (fillColour);
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 10.0f);

    g.setColour (outlineColour);
    // The half-pixel inset keeps the one-pixel stroke inside the bounds, and the clamp avoids
    // negative sizes before the button is laid out.
    g.drawRoundedRectangle (0.5f, 0.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f), 10.0f, 1.0f);
}

void AudioTrackTagButton::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    // The icons are squares of three quarters of the height, 8 pixels from the right edge. At 160
    // by 40 that is a side of 30 at x 122, y 5. Both share the spot because only one is visible at
    // a time.
    const auto s = (int) (h * 0.75);

    titleLabel->setBounds (0, 0, juce::jmax (w - 16, 0), h);
    arrowButton->setBounds (w - s - 8, (h - s) / 2, s, s);
    clearButton->setBounds (arrowButton->getBounds());
}

void AudioTrackTagButton::showIdle()
{
    // Leaves the active flag alone, so it must only run while that is false, as both callers
    // ensure.
    fillColour = normalColour;
    outlineColour = ColorProperties::deepBlue500;
    titleLabel->setColour (juce::Label::textColourId, ColorProperties::white);
    arrowButton->setVisible (true);
    clearButton->setVisible (false);
    repaint();
}
