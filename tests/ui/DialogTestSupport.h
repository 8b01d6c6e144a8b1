#pragma once

#include "ui/ColorProperties.h"
#include "ui/CustomLookAndFeel.h"

#include "GuiTestSupport.h"

#include <functional>

/** Helpers for the dialog tests: the application look-and-feel installed as the main component
    installs it, a stand-in main window on the desktop, message-queue flushing and child look-up.
*/
namespace DialogTestSupport
{
using GuiTestSupport::click;
using GuiTestSupport::flushMessages;

/** The first descendant of the type that satisfies the predicate, depth first. */
template <typename Type>
Type* findChild (juce::Component& parent, const std::function<bool (Type&)>& predicate = {})
{
    for (auto* child : parent.getChildren())
    {
        if (auto* typed = dynamic_cast<Type*> (child); typed != nullptr && (!predicate || predicate (*typed)))
            return typed;

        if (auto* found = findChild<Type> (*child, predicate))
            return found;
    }

    return nullptr;
}

/** The descendant button whose text is the given one. */
inline juce::Button* findButton (juce::Component& parent, const juce::String& text)
{
    return findChild<juce::Button> (parent, [&text] (juce::Button& b)
        { return b.getButtonText() == text; });
}

using GuiTestSupport::mouseEventAt;

/** The stand-in for the main window: a plain opaque component on the desktop. */
class TestWindow : public juce::Component
{
public:
    explicit TestWindow (juce::Rectangle<int> screenBounds = { 100, 80, 1200, 800 })
    {
        setOpaque (true);
        addToDesktop (0);
        setBounds (screenBounds);
        setVisible (true);
    }

    ~TestWindow() override { removeFromDesktop(); }

    /** A page with a header bar and a line of text, so that it shows through around a dialog. */
    void paint (juce::Graphics& g) override
    {
        g.fillAll (ColorProperties::pageBackgroundColor);
        g.setColour (ColorProperties::deepBlue700);
        g.fillRect (0, 0, getWidth(), 48);
        g.setColour (ColorProperties::grey);
        g.drawText ("Main window", 16, 0, 200, 48, juce::Justification::centredLeft);
    }
};

/** Base of the dialog suites: the application look-and-feel is the default for each test, with
    the text-button colours the main component sets.
*/
class DialogTest : public GuiTestSupport::DesktopTest
{
protected:
    DialogTest()
    {
        lookAndFeel.setColour (juce::TextButton::textColourOnId, ColorProperties::white);
        lookAndFeel.setColour (juce::TextButton::textColourOffId, ColorProperties::lightTextColor);
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
        juce::Typeface::clearTypefaceCache();
    }

    ~DialogTest() override { juce::LookAndFeel::setDefaultLookAndFeel (nullptr); }

    CustomLookAndFeel lookAndFeel;
};
} // namespace DialogTestSupport
