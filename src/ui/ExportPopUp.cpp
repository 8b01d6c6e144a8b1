/*
 * Offers two export rows and a cancel button, and passes the choice on through callbacks. Row
 * clicks and the plain letter keys meet in choose(), which lets one answer through; cancelling
 * only closes the enclosing box and leaves the answer flag alone. The layout in resized() and the
 * separators in paint() share the same measures and must change together.
 */
#include "ui/ExportPopUp.h"

#include "ui/ColorProperties.h"
#include "ui/KeyPressHelpers.h"
#include "ui/ResourceIcon.h"

namespace
{
constexpr int rowHeight = 70;

using KeyPressHelpers::isLetter;
using KeyPressHelpers::keyboardModifiers;
} // namespace

ExportPopUp::ExportPopUp (juce::String videoExtension)
    : PopUpBase ("Export project")
    , videoSection ("Export video", videoExtension)
    , audioSection ("Export audio only", ".WAV")
    , cancelButton ("Cancel")
{
    addAndMakeVisible (videoSection);
    addAndMakeVisible (audioSection);
    addAndMakeVisible (cancelButton);

    videoSection.button->onClick = [this]
    { choose (onExportVideo); };
    audioSection.button->onClick = [this]
    { choose (onExportAudio); };
    cancelButton.onClick = [this]
    { closeEnclosingCallOutBox(); };

    // Key presses reach keyPressed() only if the component can take the focus.
    setWantsKeyboardFocus (true);

    videoSection.icon = ResourceIcon::createDrawable ("play_svg");
    audioSection.icon = ResourceIcon::createDrawable ("music_note_svg");
}

ExportPopUp::~ExportPopUp() = default;

void ExportPopUp::choose (const std::function<void()>& callback)
{
    // Key repeats or a press racing the box's asynchronous close must not start a second export.
    if (hasAnswered)
        return;

    // Set before the call, so a second choice made while the callback is still running is ignored
    // as well. An empty callback uses up the answer too.
    hasAnswered = true;

    if (callback)
        callback();
}

bool ExportPopUp::keyPressed (const juce::KeyPress& key)
{
    const auto modifiers = keyboardModifiers (key);

    if (modifiers == 0 && isLetter (key, 'v'))
    {
        choose (onExportVideo);
        return true;
    }

    if (modifiers == 0 && isLetter (key, 'a'))
    {
        choose (onExportAudio);
        return true;
    }

    // The modifiers must equal Command exactly, which JUCE maps to Ctrl outside macOS.
    if (modifiers == juce::ModifierKeys::commandModifier && isLetter (key, 'e'))
    {
        closeEnclosingCallOutBox();
        return true;
    }

    // Unhandled keys are left for the parent components.
    return false;
}

void ExportPopUp::paint (juce::Graphics& g)
{
    g.setColour (ColorProperties::deepBlue700);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 8.0f);

    g.setColour (ColorProperties::deepBlue500);

    // The step of 72 is rowHeight plus a 2 px gap. With the title ending at 40, the lines at 40,
    // 112 and 184 fill the gaps around rows that span 42 to 112 and 114 to 184.
    for (auto top : { 0, 72, 144 })
        g.fillRect (0, titleLabel->getBottom() + top, getWidth(), 2);
}

void ExportPopUp::resized()
{
    const auto width = getWidth();

    titleLabel->setBounds (0, 0, width, 40);
    videoSection.setBounds (0, titleLabel->getBottom() + 2, width, rowHeight);
    audioSection.setBounds (0, videoSection.getBottom() + 2, width, rowHeight);

    // At a width of 300 the margin is 114, which leaves a 72 px button.
    const auto margin = (int) (width * 0.38);
    cancelButton.setBounds (margin, audioSection.getBottom() + 18, juce::jmax (0, width - 2 * margin), 38);
}
