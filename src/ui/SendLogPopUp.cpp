/*
 * Collects a star rating and a comment and reports one answer to the host. A rating change
 * re-evaluates the OK button, and a click on either button goes through answer(), which lets the
 * first result through and ignores later ones. The feedback is read from the controls on demand,
 * so the host must fetch it while the dialog still exists.
 */
#include "ui/SendLogPopUp.h"

#include "ui/ColorProperties.h"
#include "ui/DesignProperties.h"

namespace
{
// The one test behind both the OK button's state and its click, so the two cannot disagree; 0
// counts as unrated.
bool isRated (int rating)
{
    return rating >= 1 && rating <= 5;
}

void styleFieldLabel (juce::Label& label)
{
    label.setJustificationType (juce::Justification::centredLeft);
    label.setColour (juce::Label::textColourId, ColorProperties::white);
    label.setFont (DesignProperties::getFont (DesignProperties::FontType::Control));
}

void styleButton (juce::TextButton& button)
{
    button.setColour (juce::TextButton::buttonColourId, ColorProperties::highlightedItemColor);
    button.setColour (juce::TextButton::textColourOnId, ColorProperties::white);
    button.setColour (juce::TextButton::textColourOffId, ColorProperties::white);
}
} // namespace

SendLogPopUp::SendLogPopUp()
    : PopUpBase ("Send log")
    , ratingLabel (juce::String(), "Rating:")
    , commentLabel (juce::String(), "Comment:")
    , commentEditor (juce::String())
    , okButton ("OK")
    , cancelButton ("Cancel")
{
    addAndMakeVisible (ratingLabel);
    addAndMakeVisible (commentLabel);
    addAndMakeVisible (stars);
    addAndMakeVisible (commentEditor);
    addAndMakeVisible (okButton);
    addAndMakeVisible (cancelButton);

    titleLabel->setFont (DesignProperties::getFont (DesignProperties::FontType::Subtitle));
    titleLabel->setColour (juce::Label::textColourId, ColorProperties::white);
    styleFieldLabel (ratingLabel);
    styleFieldLabel (commentLabel);

    // Set before the look-and-feel is attached, so the editor is first drawn without the icon and
    // with the smaller corners.
    editorLookAndFeel.showIcon = false;
    editorLookAndFeel.cornerSize = 8.0f;
    commentEditor.setLookAndFeel (&editorLookAndFeel);
    commentEditor.setMultiLine (true, true);
    commentEditor.setReturnKeyStartsNewLine (true);
    commentEditor.setTextToShowWhenEmpty ("Describe the issue...", ColorProperties::white.withAlpha ((juce::uint8) 0x80));

    styleButton (okButton);
    styleButton (cancelButton);

    stars.onRatingChanged = [this] (int)
    { updateOkButton(); };
    okButton.onClick = [this]
    {
        // Checked again at the click, so an answer of 1 does not rest on the button's enabled
        // state alone.
        if (isRated (getFeedback().rating))
            answer (1);
    };
    cancelButton.onClick = [this]
    { answer (0); };

    // The callback covers later changes; this call matches the button to the initial rating.
    updateOkButton();
}

SendLogPopUp::~SendLogPopUp()
{
    // The look-and-feel is declared after the editor and so destroyed before it; the editor must
    // let go first.
    commentEditor.setLookAndFeel (nullptr);
}

QALogFeedback SendLogPopUp::getFeedback() const
{
    return { stars.getRating(), commentEditor.getText().trim() };
}

void SendLogPopUp::updateOkButton()
{
    okButton.setEnabled (isRated (getFeedback().rating));
}

void SendLogPopUp::answer (int resultCode)
{
    if (hasAnswered)
        return;

    // Set before the callback, so a second answer arriving while it runs is dropped. No member is
    // touched after onClose, which leaves the host free to destroy the dialog there.
    hasAnswered = true;

    if (onClose)
        onClose (resultCode);
}

void SendLogPopUp::paint (juce::Graphics& g)
{
    g.fillAll (ColorProperties::deepBlue700);
    g.setColour (ColorProperties::deepBlue500);
    // The top and sides fall outside the dialog, leaving the bottom edge as a rule under the
    // title: with the title ending at 46 it covers 44 to 46.
    g.drawRect (-6, -6, getWidth() + 12, titleLabel->getBottom() + 6, 2);
}

void SendLogPopUp::resized()
{
    const auto width = getWidth();
    const auto height = getHeight();

    titleLabel->setBounds (0, 6, width, 40);

    const auto buttonY = height - 57;
    // 216 is two buttons of 100 and a gap of 16; at width 400 they start at 92 and 208.
    const auto x0 = (width - 216) / 2;
    cancelButton.setBounds (x0, buttonY, 100, 41);
    okButton.setBounds (x0 + 116, buttonY, 100, 41);

    const auto top = titleLabel->getBottom() + 8;
    ratingLabel.setBounds (16, top, width - 32, 20);
    stars.setBounds (16, ratingLabel.getBottom() + 4, width - 32, 28);
    commentLabel.setBounds (16, stars.getBottom() + 16, width - 32, 20);
    // 116 is the 92 pixels from top to the editor plus a gap of 24 above the buttons. At height
    // 400 the editor is 173 high and ends at 319, with the buttons at 343; its height never drops
    // below 80.
    commentEditor.setBounds (16, commentLabel.getBottom() + 4, width - 32, juce::jmax (height - top - 57, 196) - 116);
}
