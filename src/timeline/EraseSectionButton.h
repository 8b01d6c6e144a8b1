#pragma once

#include "project/SectionSettings.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The round erase button of a section block: a disc in the section's colour, brighter under the
    pointer, with a white cross. It never takes the keyboard focus, which stays with the page. */
class EraseSectionButton : public juce::TextButton
{
public:
    explicit EraseSectionButton (SectionSettings* settings);

    void paintButton (juce::Graphics&, bool isHighlighted, bool isDown) override;

    /** The block's section; not owned. */
    SectionSettings* settings;
    juce::Image icon;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EraseSectionButton)
};
