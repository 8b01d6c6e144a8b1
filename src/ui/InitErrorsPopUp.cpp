/*
 * Builds a card that shows the failed files as text and lets the user copy the list or acknowledge
 * it. The constructor formats the records once into listText, which then feeds both the read-only
 * editor and the copy button. The layout places the heading and message from the top and the
 * buttons from the bottom, and the list takes the height left between them.
 */
#include "ui/InitErrorsPopUp.h"

#include "ui/AlertPopUp.h"
#include "ui/ColorProperties.h"
#include "ui/DesignProperties.h"

InitErrorsPopUp::InitErrorsPopUp (std::vector<InitError> const& errors)
    : PopUpBase ("Corrupted/Missing Files")
    , listText (formatErrorList (errors))
    , font (DesignProperties::getFont (DesignProperties::FontType::Subtitle))
    , label (std::make_unique<juce::Label> (juce::String(), "The following files are corrupted or missing:"))
    , listEditor (std::make_unique<juce::TextEditor> (juce::String()))
    , copyButton (std::make_unique<juce::TextButton> ("Copy"))
    , okButton (std::make_unique<juce::DrawableButton> ("Ok", juce::DrawableButton::ImageFitted))
{
    titleLabel->setFont (DesignProperties::getFont (DesignProperties::FontType::Title));
    titleLabel->setJustificationType (juce::Justification::centred);
    label->setFont (font);
    label->setJustificationType (juce::Justification::centred);
    label->setColour (juce::Label::textColourId, ColorProperties::white);

    listEditor->setMultiLine (true, true);
    listEditor->setReadOnly (true);
    listEditor->setScrollbarsShown (true);
    listEditor->setCaretVisible (false);
    listEditor->setPopupMenuEnabled (false);
    // A TextEditor gives its current font to text as it is inserted, so the font has to be set
    // before setText.
    listEditor->setFont (font);
    listEditor->setText (listText, false);
    listEditor->setColour (juce::TextEditor::textColourId, ColorProperties::white);
    listEditor->setColour (juce::TextEditor::backgroundColourId, ColorProperties::deepBlue900);
    listEditor->setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    listEditor->setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);

    copyButton->setColour (juce::TextButton::buttonColourId, ColorProperties::highlightedItemColor);
    copyButton->setColour (juce::TextButton::textColourOnId, ColorProperties::white);
    copyButton->setColour (juce::TextButton::textColourOffId, ColorProperties::white);
    copyButton->onClick = [this]
    { juce::SystemClipboard::copyTextToClipboard (listText); };

    addAndMakeVisible (*label);
    addAndMakeVisible (*listEditor);
    addAndMakeVisible (*copyButton);
    addAndMakeVisible (*okButton);

    okButton->onClick = [this]
    {
        if (hasAnswered)
            return;

        // The flag goes up before onClose runs, so a click that arrives while the handler is still
        // running gives no second answer, and the lambda touches no member after the handler.
        hasAnswered = true;

        if (onClose)
            onClose (1);
    };
}

InitErrorsPopUp::~InitErrorsPopUp() = default;

// Record 3 "Rain" with code 404 and file "a.wav" gives "[3] Rain", then "  [HTTP 404] a.wav", then
// an empty line. A negative packId leaves out the first line. No records give an empty string.
juce::String InitErrorsPopUp::formatErrorList (std::vector<InitError> const& errors)
{
    juce::String text;

    for (const auto& error : errors)
    {
        if (error.packId >= 0)
            text << "[" << error.packId << "] " << juce::String::fromUTF8 (error.packName.data(), (int) error.packName.size()) << "\r\n";

        text << "  [HTTP " << error.httpCode << "] " << juce::String::fromUTF8 (error.fileName.data(), (int) error.fileName.size()) << "\r\n\r\n";
    }

    return text;
}

void InitErrorsPopUp::paint (juce::Graphics& g)
{
    AlertPopUp::drawCard (g, (float) getWidth(), (float) getHeight());
}

void InitErrorsPopUp::resized()
{
    const auto width = getWidth();
    const auto height = getHeight();

    titleLabel->setBounds (0, 16, width, 40);
    label->setBounds (16, titleLabel->getBottom() + 8, width - 32, 40);
    // The message ends at y = 104, so the list starts at 112 and ends at height - 81, which leaves
    // 24 px above the buttons at height - 57.
    listEditor->setBounds (16, label->getBottom() + 8, width - 32, height - label->getBottom() - 89);

    // 216 is two buttons of 100 and the gap of 16 between them, centred as one block.
    const auto x0 = (width - 216) / 2;
    copyButton->setBounds (x0, height - 57, 100, 41);
    okButton->setBounds (x0 + 116, height - 57, 100, 41);
}
