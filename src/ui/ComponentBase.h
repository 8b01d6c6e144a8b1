#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The common base of the program's own views: a component that draws nothing by itself.
    Every derived view paints and lays itself out.
*/
class ComponentBase : public juce::Component
{
public:
    ComponentBase() = default;
    ~ComponentBase() override = default;

    void paint (juce::Graphics&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ComponentBase)
};
