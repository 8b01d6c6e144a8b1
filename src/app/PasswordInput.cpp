/*
 * Lays an eye button over a text editor and keeps the two in step through one flag. A click runs
 * toggle(), which flips the flag, switches the editor's masking and has updateIcon() draw a new
 * eye from vector paths. The constructor sets the masked state by hand, matching the flag's
 * initial false.
 */
#include "app/PasswordInput.h"

#include "ui/ColorProperties.h"

namespace
{
constexpr juce::juce_wchar passwordBullet = 0x2022;

enum class Stroke
{
    none,
    line
};

std::unique_ptr<juce::DrawablePath> makePiece (const juce::Path& path, juce::Colour fill, Stroke stroke, juce::Colour strokeColour)
{
    auto piece = std::make_unique<juce::DrawablePath>();
    piece->setPath (path);
    piece->setFill (fill);

    if (stroke == Stroke::line)
    {
        piece->setStrokeType (juce::PathStrokeType (1.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        piece->setStrokeFill (strokeColour);
    }

    return piece;
}

/** The eye in a 24 x 24 box: an outline, a pupil while the password is hidden, a slash while it
    is shown. */
std::unique_ptr<juce::Drawable> makeEye (bool passwordShown)
{
    const auto ink = ColorProperties::titleTextColor;
    const auto none = juce::Colours::transparentBlack;

    juce::Path outline, pupil, slash;
    outline.addEllipse (2.0f, 7.0f, 20.0f, 10.0f);
    pupil.addEllipse (9.0f, 9.0f, 6.0f, 6.0f);
    slash.startNewSubPath (4.0f, 19.0f);
    slash.lineTo (19.0f, 5.0f);

    auto eye = std::make_unique<juce::DrawableComposite>();
    // The composite deletes its children, hence the release(). Children paint in the order they
    // are added: the outline's opaque fill would cover the pupil if it came later.
    eye->addAndMakeVisible (makePiece (outline, juce::Colours::black, Stroke::line, ink).release());
    eye->addAndMakeVisible (makePiece (pupil, passwordShown ? none : ink, Stroke::none, none).release());
    // Both pieces are present in either state; the one that does not apply is merely transparent.
    eye->addAndMakeVisible (makePiece (slash, none, Stroke::line, passwordShown ? ink : none).release());

    const juce::Rectangle<float> box (0.0f, 0.0f, 24.0f, 24.0f);
    eye->setContentArea (box);
    eye->setBoundingBox (box);
    return eye;
}
} // namespace

PasswordInput::PasswordInput()
    : eyeButton ({}, juce::DrawableButton::ImageFitted)
{
    addAndMakeVisible (textEditor);
    textEditor.setPasswordCharacter (passwordBullet);
    textEditor.setJustification (juce::Justification::centredLeft);
    textEditor.setIndents (12, 0);
    textEditor.setLookAndFeel (&textEditorLookAndFeel);
    textEditor.setColour (juce::TextEditor::backgroundColourId, ColorProperties::itemColor);
    textEditor.setColour (juce::TextEditor::textColourId, ColorProperties::white);
    textEditor.setColour (juce::TextEditor::highlightColourId, ColorProperties::white.withAlpha ((juce::uint8) 0x80));
    textEditor.setColour (juce::CaretComponent::caretColourId, ColorProperties::white);

    addAndMakeVisible (eyeButton);
    eyeButton.setLookAndFeel (&eyeButtonLookAndFeel);
    // The button takes the clicks itself; the drawables inside it get none.
    eyeButton.setInterceptsMouseClicks (true, false);
    eyeButton.setColour (juce::DrawableButton::backgroundColourId, juce::Colours::transparentBlack);
    eyeButton.onClick = [this]
    { toggle(); };

    updateIcon();
}

PasswordInput::~PasswordInput()
{
    // The look-and-feel members are declared after the components and so are destroyed before
    // them; the components must let go of them here.
    eyeButton.setLookAndFeel (nullptr);
    textEditor.setLookAndFeel (nullptr);
}

void PasswordInput::resized()
{
    textEditor.setBounds (getLocalBounds());
    // 36 is the button's 28 plus a margin of 8: in a 300 x 40 field it sits at x 264, y 6.
    eyeButton.setBounds (getWidth() - 36, getHeight() / 2 - 14, 28, 28);
    // The editor fills the whole field, so the button must stay above it; false leaves the
    // keyboard focus alone.
    eyeButton.toFront (false);
}

void PasswordInput::updateIcon()
{
    auto icon = makeEye (isPasswordShown);
    // The raw pointer is handed over before the move below empties icon.
    eyeButton.setImages (icon.get());
    eyeIcon = std::move (icon);
    eyeButton.setTooltip (isPasswordShown ? "Hide password" : "Show password");
}

void PasswordInput::toggle()
{
    // Flipped first, since both the masking and updateIcon() read the new state. A password
    // character of 0 makes the editor show plain text.
    isPasswordShown = !isPasswordShown;
    textEditor.setPasswordCharacter (isPasswordShown ? 0 : passwordBullet);
    updateIcon();
}
