#include "app/FullScreenShortcut.h"
#include "app/SizeLimitedWindow.h"

#include "GuiTestSupport.h"

#include <vector>

using namespace GuiTestSupport;

namespace
{
const juce::Point<int> smallest{ 800, 600 };

/** A window made as the program's main window is, its content sized to fit, with the program's
    full-screen shortcut on the content. */
struct LimitedWindow
{
    LimitedWindow()
    {
        content.setSize (1000, 700);
        window.setContentNonOwned (&content, true);
    }

    juce::Component content;
    SizeLimitedWindow window{ "limited", juce::Colours::black, smallest.x, smallest.y };
    FullScreenShortcut shortcut{ content };
};

struct Step
{
    const char* name;
    std::function<void (LimitedWindow&)> take;
};

class SizeLimitedWindowTest : public DesktopTest
{
protected:
    const juce::Rectangle<int> screen = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;

    const Step place{ "the first placement", [this] (LimitedWindow& w)
        { w.window.setBounds (screen); } };
    const Step show{ "showing", [] (LimitedWindow& w)
        { w.window.setVisible (true); } };
    const Step toggleFullScreen{ "Ctrl+F", [] (LimitedWindow& w)
        { EXPECT_TRUE (w.shortcut.keyPressed (x11KeyPress ('f', juce::ModifierKeys::ctrlModifier), &w.content)); } };
    const Step move{ "a move", [] (LimitedWindow& w)
        { w.window.setTopLeftPosition (w.window.getX() + 40, w.window.getY() + 30); } };
    const Step resize{ "a resize", [] (LimitedWindow& w)
        { w.window.setSize (900, 650); } };
    // The framework lets the window's back buffer go after three seconds without a paint.
    const Step pause{ "a pause in painting", [] (LimitedWindow&)
        { juce::MessageManager::getInstance()->runDispatchLoopUntil (3500); } };

    /** The hints hold the smallest size and, until the window shows, its placement, by which a
        window manager places it. */
    static void expectWhole (const juce::Component& window)
    {
        const auto hints = readSizeHints (window);
        EXPECT_EQ (hints.minimum, smallest) << "smallest size " << hints.minimum.toString();

        if (!window.isVisible())
        {
            EXPECT_EQ (hints.placement, std::optional<juce::Rectangle<int>> (window.getBounds()))
                << "placement " << (hints.placement ? hints.placement->toString() : "none") << ", window " << window.getBounds().toString();
        }
    }
};
} // namespace

// Each change is checked at once, before the framework hears back from the display, and again
// once the window has been painted: the framework places a window anew when it makes the window's
// back buffer, at its first paint and at the first after a pause.
TEST_F (SizeLimitedWindowTest, TheSmallestSizeHoldsThroughEveryChangeOfTheBoundsTheProgramMakes)
{
    const std::vector<std::vector<Step>> orders{
        { place, show, toggleFullScreen, toggleFullScreen, move, resize, pause },
        { show, place, move, resize, toggleFullScreen, move, toggleFullScreen },
    };

    for (const auto& order : orders)
    {
        LimitedWindow limited;
        {
            SCOPED_TRACE ("once made");
            expectWhole (limited.window);
        }

        for (const auto& step : order)
        {
            SCOPED_TRACE (juce::String ("after ") + step.name + " of order " + juce::String (&order - orders.data()));
            step.take (limited);
            expectWhole (limited.window);

            SCOPED_TRACE ("and the paint that follows");
            limited.window.repaint();
            limited.window.getPeer()->performAnyPendingRepaintsNow();
            expectWhole (limited.window);
        }
    }
}
