#pragma once

#include "project/SectionSettings.h"
#include "ui/ComponentBase.h"

/**
    The grip at one end of a section block: a band in the section's outline colour, rounded at the
    block's outer end, with a short white line in its middle. It lets the mouse through to its
    block, which decides what a drag over it does.
*/
class SectionHandle : public ComponentBase
{
public:
    enum class Side
    {
        end = 0,
        start = 1
    };

    SectionHandle (Side side, SectionSettings* settings);

    void paint (juce::Graphics&) override;
    void resized() override;

    Side side;
    /** The block's section; not owned. */
    SectionSettings* settings;
    juce::Path grip;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SectionHandle)
};
