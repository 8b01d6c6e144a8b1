#pragma once

#include "history/TabbedComponentLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** The tab bar and pages of the history pop-up: tabs at the top, 30 pixels deep, sharing the
    bar's width evenly. Does not own its pages. Message thread only.
*/
class HistoryTabbedComponent : public juce::TabbedComponent
{
public:
    HistoryTabbedComponent();
    ~HistoryTabbedComponent() override;

    /** Lays everything out again on a later turn of the message loop, unless destroyed by then. */
    void visibilityChanged() override;

    /** The framework's layout, then the tab buttons side by side across the whole bar. */
    void resized() override;

    /** The widths of the tabs across a bar: the width divided evenly, one pixel more for each of
        the first (width mod count) tabs.
    */
    static std::vector<int> getTabWidths (int barWidth, int tabCount);

private:
    TabbedComponentLookAndFeel lookAndFeel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HistoryTabbedComponent)
};
