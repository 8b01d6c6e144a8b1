#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** One clickable row of the export choice dialog: an icon, a title, the file type in grey and a
    download button at the right. Pressing anywhere on the row acts at once, on the press; the
    button itself acts on release like any button. The row stays dark while the pointer is over
    the row or its button. Message thread only.
*/
class ExportSection : public juce::Component
{
public:
    /** The row's download button; it tells its row when the pointer enters or leaves it. */
    class CustomDrawableButton : public juce::DrawableButton
    {
    public:
        explicit CustomDrawableButton (ExportSection& owner);

        void mouseEnter (const juce::MouseEvent&) override;
        void mouseExit (const juce::MouseEvent&) override;

    private:
        ExportSection& owner;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomDrawableButton)
    };

    ExportSection (const juce::String& title, const juce::String& extension);
    ~ExportSection() override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    /** The row's current fill: deepBlue900 while hovered, deepBlue700 otherwise. */
    juce::Colour getBackgroundColour() const { return backgroundColour; }

    juce::Label extensionLabel;

    /** Drawn at the left of the row; the dialog sets it. */
    std::unique_ptr<juce::Drawable> icon;

    /** The owner sets its onClick before the row can be pressed. */
    std::unique_ptr<CustomDrawableButton> button;

private:
    void setButtonHovered (bool hovered);
    void updateBackground();

    juce::Label titleLabel;
    juce::Colour backgroundColour;
    int iconSize = 40;
    int buttonSize = 40;
    bool rowHovered = false;
    bool buttonHovered = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ExportSection)
};
