#pragma once

#include "ui/AlertPopUp.h"
#include "ui/CustomLookAndFeel.h"
#include "ui/LabelOnlyButtonLookAndFeel.h"

/** Asks whether the project's changes are saved before the user leaves it: save (1), cancel (0)
    or discard (2), answered once through onClose like any AlertPopUp. The question and the
    button texts follow what the user is about to do. Message thread only.
*/
class SaveQuitPopUp : public AlertPopUp
{
public:
    enum class UnsavedChangeContext
    {
        Quitting,
        NewProject,
        OpeningProject
    };

    /** Draws the discard button as a slate card with its icon and label. */
    class GreyDrawableButtonLookAndFeel : public CustomLookAndFeel
    {
    public:
        GreyDrawableButtonLookAndFeel() = default;

        void drawDrawableButton (juce::Graphics&, juce::DrawableButton&, bool isHighlighted, bool isDown) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GreyDrawableButtonLookAndFeel)
    };

    /** A context outside the enumeration is taken as Quitting. */
    explicit SaveQuitPopUp (UnsavedChangeContext context);
    ~SaveQuitPopUp() override;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    juce::Label questionLabel;
    LabelOnlyButtonLookAndFeel cancelLookAndFeel;
    GreyDrawableButtonLookAndFeel discardLookAndFeel;
    int separatorY = 90;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SaveQuitPopUp)
};
