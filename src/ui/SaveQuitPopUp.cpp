/*
 * Builds on the three-button alert, replacing its texts, icons, layout and painting to suit what
 * the user is about to do. The first button saves, the second cancels and the third discards, but
 * the third is placed above the second on screen. The constructor picks the texts from the context
 * and lends two member look-and-feels to the buttons, which the destructor takes back. The discard
 * button's look-and-feel paints its card, icon and label itself.
 */
#include "ui/SaveQuitPopUp.h"

#include "ui/ColorProperties.h"
#include "ui/DesignProperties.h"
#include "ui/ResourceIcon.h"

namespace
{
constexpr int iconSize = 20;
constexpr int iconGap = 6;

struct ContextTexts
{
    const char* question;
    const char* save;
    const char* discard;
};

// Returns pointers to string literals, so the texts stay valid after the call.
ContextTexts textsFor (SaveQuitPopUp::UnsavedChangeContext context)
{
    using Context = SaveQuitPopUp::UnsavedChangeContext;

    switch (context)
    {
        case Context::NewProject:
            return { "Would you like to save your changes before starting a new project ?", "Save", "Continue without saving" };
        case Context::OpeningProject:
            return { "Would you like to save your changes before opening another project ?", "Save", "Continue without saving" };
        case Context::Quitting:
        default:
            return { "Would you like to save your changes before leaving ?", "Save and quit", "Quit without saving" };
    }
}
} // namespace

// The button texts given to the base are placeholders that the context's own texts replace below;
// the empty message title is likewise covered by questionLabel.
SaveQuitPopUp::SaveQuitPopUp (UnsavedChangeContext context)
    : AlertPopUp (PopUpType::YesNoCancelBox, {}, "Unsaved changes", "Save and quit", "Cancel", "Quit without saving")
{
    ResourceIcon::setDrawnButtonImage (*firstButton, "check_png");
    ResourceIcon::setDrawnButtonImage (*thirdButton, "cross_png");

    const auto texts = textsFor (context);
    firstButton->setButtonText (texts.save);
    thirdButton->setButtonText (texts.discard);
    questionLabel.setText (texts.question, juce::dontSendNotification);

    questionLabel.setFont (DesignProperties::getFont (DesignProperties::FontType::Control));
    questionLabel.setColour (juce::Label::textColourId, ColorProperties::white.withAlpha ((juce::uint8) 0x80));
    questionLabel.setJustificationType (juce::Justification::centred);

    // The buttons keep plain pointers to these members, so each assignment here needs its
    // counterpart in the destructor.
    thirdButton->setLookAndFeel (&discardLookAndFeel);
    secondButton->setLookAndFeel (&cancelLookAndFeel);
    addAndMakeVisible (questionLabel);
}

SaveQuitPopUp::~SaveQuitPopUp()
{
    // The buttons outlive these look-and-feels: let go of both before they are destroyed.
    secondButton->setLookAndFeel (nullptr);
    thirdButton->setLookAndFeel (nullptr);
}

void SaveQuitPopUp::paint (juce::Graphics& g)
{
    const auto width = (float) getWidth();
    const auto height = (float) getHeight();

    g.setColour (ColorProperties::deepBlue500);
    g.fillRoundedRectangle (0.0f, 0.0f, width, height, 8.0f);
    g.setColour (ColorProperties::deepBlue700);
    // An inner panel inset by 8 pixels leaves the first fill showing as a frame; the clamps avoid
    // a negative size when the dialog is under 16 pixels wide or high.
    g.fillRoundedRectangle (8.0f, 8.0f, juce::jmax (width - 16.0f, 0.0f), juce::jmax (height - 16.0f, 0.0f), 8.0f);
    g.setColour (ColorProperties::deepBlue500);
    // Drawn after the inner panel, which would otherwise cover it.
    g.drawLine (0.0f, (float) separatorY, width, (float) separatorY, 2.0f);
}

void SaveQuitPopUp::resized()
{
    const auto width = getWidth();

    // From the top: message 20 to 48, question 58 to 78, separator at 90, save 104 to 144, discard
    // 158 to 198, cancel 210 to 230. The button rows hang from separatorY, while the texts above
    // it do not.
    messageLabel->setBounds (0, 20, width, 28);
    questionLabel.setBounds (0, messageLabel->getBottom() + 10, width, 20);

    // The margin is the total for both sides: at width 400 it is 184, so the buttons start at 92
    // and are 216 wide.
    const auto margin = (int) (width * 0.46);
    firstButton->setBounds (margin / 2, separatorY + 14, width - margin, 40);
    thirdButton->setBounds (margin / 2, firstButton->getBottom() + 14, width - margin, 40);

    const auto cancelMargin = (int) (width * 0.84);
    secondButton->setBounds (cancelMargin / 2, thirdButton->getBottom() + 12, width - cancelMargin, 20);
}

//==============================================================================
void SaveQuitPopUp::GreyDrawableButtonLookAndFeel::drawDrawableButton (juce::Graphics& g, juce::DrawableButton& button, bool isHighlighted, bool isDown)
{
    auto card = ColorProperties::deepBlue500;

    // Pressed is tested first, because a pressed button is usually highlighted as well.
    if (isDown)
        card = card.darker (0.1f);
    else if (isHighlighted)
        card = card.brighter (0.04f);

    const auto width = button.getWidth();
    const auto height = button.getHeight();
    g.setColour (card);
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, 8.0f);

    const auto font = DesignProperties::getFont (DesignProperties::FontType::Control);
    // isEnabled() is false as well when a parent is disabled.
    const auto textColour = button.isEnabled() ? ColorProperties::white : ColorProperties::white.withAlpha ((juce::uint8) 0x80);
    g.setFont (font);
    g.setColour (textColour);

    // This is the image set by setDrawnButtonImage(): hidden as a child, yet still available to be
    // drawn here.
    auto* image = button.getNormalImage();

    if (image == nullptr)
    {
        g.drawFittedText (button.getButtonText(), 0, 0, width, height, juce::Justification::centred, 1, 0.0f);
        return;
    }

    const auto textWidth = font.getStringWidthFloat (button.getButtonText());
    // Centres icon, gap and label as one group: a 216-pixel button with a 110-pixel label puts the
    // icon at 40 and the text at 66.
    const auto x0 = (int) (((float) width - (textWidth + iconSize + iconGap)) * 0.5f);
    // The icon takes the label's opacity, so both fade together when the button is disabled.
    drawIcon (g, { (float) x0, (float) (height - iconSize) * 0.5f, (float) iconSize, (float) iconSize }, *image, textColour.getFloatAlpha());
    // Set again so that the label's colour does not depend on what drawing the icon did to the
    // graphics state.
    g.setColour (textColour);
    g.drawFittedText (button.getButtonText(), x0 + iconSize + iconGap, 0, width, height, juce::Justification::left, 1, 0.0f);
}
