/*
 * Lays out two labelled rows on a rounded card and passes the clicks on their buttons to the
 * delegate. The video button's text is derived from the project's video address, once in the
 * constructor and again on each paint, so the controller must be valid from the start.
 */
#include "editor/MediaSelector.h"

#include "project/ProjectDataController.h"
#include "ui/ColorProperties.h"
#include "ui/DesignProperties.h"

namespace
{
std::unique_ptr<juce::Label> makeRowLabel (const juce::String& text)
{
    auto label = std::make_unique<juce::Label> (juce::String(), text);
    label->setColour (juce::Label::textColourId, ColorProperties::titleTextColor);
    label->setFont (DesignProperties::getFont (DesignProperties::FontType::BodyLarge));
    return label;
}
} // namespace

MediaSelector::MediaSelector (MediaSelectorDelegate* selectorDelegate, ProjectDataController* controller)
    : projectDataController (controller)
    , delegate (selectorDelegate)
    , soundUniverseLabel (makeRowLabel ("Sound Universe"))
    , importVideoLabel (makeRowLabel ("Import Video"))
    , videoButton (std::make_unique<juce::TextButton>())
    , soundUniverseButton (std::make_unique<juce::TextButton> ("Change"))
{
    addAndMakeVisible (*soundUniverseLabel);
    addAndMakeVisible (*importVideoLabel);

    videoButton->setButtonText (getVideoName());
    videoButton->onClick = [this]
    { delegate->onOpenVideoFileButtonClick(); };
    addAndMakeVisible (*videoButton);

    soundUniverseButton->onClick = [this]
    { delegate->onAudioTrackSelectorButtonClick(); };
    addAndMakeVisible (*soundUniverseButton);

    for (auto* button : { videoButton.get(), soundUniverseButton.get() })
    {
        button->setLookAndFeel (&mediaButtonLookAndFeel);
        // A click leaves the keyboard focus where it was.
        button->setWantsKeyboardFocus (false);
    }
}

MediaSelector::~MediaSelector()
{
    // The look-and-feel member is declared after the buttons and so destroyed before them; they
    // have to let go of it first.
    videoButton->setLookAndFeel (nullptr);
    soundUniverseButton->setLookAndFeel (nullptr);
}

void MediaSelector::paint (juce::Graphics& g)
{
    const auto width = (float) getWidth();
    const auto height = (float) getHeight();

    // An 8-pixel rounded card in a 1-pixel frame.
    g.setColour (ColorProperties::highlightedItemColor);
    g.fillRoundedRectangle (0.0f, 0.0f, width, height, 8.0f);
    g.setColour (ColorProperties::elementColor);
    // The limit at zero keeps a card narrower than the frame from getting a negative size.
    g.fillRoundedRectangle (1.0f, 1.0f, juce::jmax (0.0f, width - 2.0f), juce::jmax (0.0f, height - 2.0f), 8.0f);

    showVideoName();
}

void MediaSelector::resized()
{
    const auto width = getWidth();
    const auto inner = width - 32;
    // The button takes 65% of the width inside the 16-pixel margins. At a width of 432, inner is
    // 400, right 260 and left 140, so the button starts at 156, where the label ends.
    const auto right = (int) ((float) inner * 0.65f);
    const auto left = inner - right;

    importVideoLabel->setBounds (16, 16, left, 40);
    videoButton->setBounds (width - right - 16, 16, right, 40);
    soundUniverseLabel->setBounds (16, 72, left, 40);
    soundUniverseButton->setBounds (width - right - 16, 72, right, 40);
}

void MediaSelector::showVideoName()
{
    videoButton->setButtonText (getVideoName());
}

juce::String MediaSelector::getVideoName() const
{
    // An address ending in /My%20Trip.mov gives "My Trip.mov". The escapes are removed after the
    // cut, so an escaped slash does not split the name.
    const auto address = projectDataController->projectData.videoUrl.toString (true);
    const auto name = juce::URL::removeEscapeChars (address.fromLastOccurrenceOf ("/", false, false));
    return name.isEmpty() ? defaultVideoName : name;
}
