/*
 * Lets the framework lay out the tabs, then replaces the button bounds with an even split of the
 * bar.
 */
#include "history/HistoryTabbedComponent.h"

HistoryTabbedComponent::HistoryTabbedComponent()
    : juce::TabbedComponent (juce::TabbedButtonBar::TabsAtTop)
{
    getTabbedButtonBar().setLookAndFeel (&lookAndFeel);
}

HistoryTabbedComponent::~HistoryTabbedComponent()
{
    // The look-and-feel member is destroyed before the base class's bar, which must not keep
    // pointing at it.
    getTabbedButtonBar().setLookAndFeel (nullptr);
}

void HistoryTabbedComponent::visibilityChanged()
{
    juce::MessageManager::callAsync ([self = juce::Component::SafePointer<HistoryTabbedComponent> (this)]
        {
        if (self != nullptr)
            self->resized(); });
}

void HistoryTabbedComponent::resized()
{
    // This has to come first, since it sizes the bar and places the buttons itself.
    juce::TabbedComponent::resized();

    auto& bar = getTabbedButtonBar();
    const auto widths = getTabWidths (bar.getWidth(), bar.getNumTabs());
    int x = 0;

    for (int i = 0; i < (int) widths.size(); ++i)
    {
        if (auto* button = bar.getTabButton (i))
            button->setBounds (x, 0, widths[(size_t) i], bar.getHeight());

        x += widths[(size_t) i];
    }
}

std::vector<int> HistoryTabbedComponent::getTabWidths (int barWidth, int tabCount)
{
    std::vector<int> widths;

    // A bar 101 wide with 2 tabs gives 51 and 50. With no tabs the loop never divides by zero.
    for (int i = 0; i < tabCount; ++i)
        widths.push_back (barWidth / tabCount + (i < barWidth % tabCount ? 1 : 0));

    return widths;
}
