// The editing page's snapshot and history pop-ups in the real program, on screens of the sizes
// users have: each opens beside the icon buttons, whole on the screen.

#include "EndToEndTest.h"

#include "app/MainComponent.h"
#include "editor/VideoAreaLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

using Page = ShownPage::Page;
using namespace std::chrono_literals;

namespace
{
/** The rows of the area in which the two pictures differ. */
int changedRows (const juce::Image& before, const juce::Image& after, juce::Rectangle<int> area)
{
    int changed = 0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (before.getPixelAt (x, y) != after.getPixelAt (x, y))
            {
                ++changed;
                break;
            }

    return changed;
}

class EditingPopUpsEndToEnd : public EndToEndTest
{
protected:
    /** Signs in on a fresh display of the size and waits for the editing page. */
    void startEditingOn (juce::Rectangle<int> screen)
    {
        user.reset();
        run.reset();
        display = std::make_unique<PrivateDisplay> (screen.getWidth(), screen.getHeight());
        prepareRun ("run" + juce::String (screen.getWidth()));
        launch();
        logIn();
        ASSERT_TRUE (user->waitForPage (Page::editing)) << ShownPage::describe (readPage()) << "; " << outputTail();
    }

    /** The page's two icon buttons, centred on the video's play button at the page's right edge. */
    static juce::Rectangle<int> iconButton (juce::Rectangle<int> screen, int rightInset)
    {
        const auto menuBar = MainComponent::menuBarHeight;
        const auto play = VideoAreaLayout::forSize (screen.getWidth(), screen.getHeight() - menuBar).playPauseButton;
        const auto y = (int) ((float) (menuBar + play.getY() + play.getHeight() / 2) - 12.5f);
        return { screen.getWidth() - rightInset, y, 50, 25 };
    }

    /** The screen bounds of the program's windows other than its main one, as wide as a card or wider. */
    std::vector<juce::Rectangle<int>> popUpWindows()
    {
        auto& session = display->getSession();
        const auto mainWindows = session.findWindows (ProgramUser::windowName);
        std::vector<juce::Rectangle<int>> found;

        for (const auto window : session.getMappedTopLevelWindows())
            if (std::find (mainWindows.begin(), mainWindows.end(), window) == mainWindows.end() && session.getWindowBounds (window).getWidth() >= 300)
                found.push_back (session.getWindowBounds (window));

        return found;
    }

    /** Clicks the button and waits for the one pop-up it opens to be drawn; its screen bounds. */
    juce::Rectangle<int> openPopUpWith (juce::Rectangle<int> button)
    {
        readPage();
        const auto before = user->getScreen().createCopy();
        juce::Rectangle<int> bounds;

        EXPECT_TRUE (display->click (button.getCentreX(), button.getCentreY()));
        EXPECT_TRUE (ProgramUser::waitFor ([&]
            {
                const auto windows = popUpWindows();
                bounds = windows.size() == 1 ? windows.front() : juce::Rectangle<int>();
                return !bounds.isEmpty(); },
            10s));
        EXPECT_TRUE (ProgramUser::waitFor ([&]
            { readPage(); return changedRows (before, user->getScreen(), bounds) > bounds.getHeight() / 2; },
            10s));
        return bounds;
    }

    /** A click outside a call-out box closes it and reaches nothing else. */
    void closePopUp()
    {
        EXPECT_TRUE (display->click (8, MainComponent::menuBarHeight + 8));
        EXPECT_TRUE (ProgramUser::waitFor ([&]
            { return popUpWindows().empty(); },
            10s));
    }
};
} // namespace

TEST_F (EditingPopUpsEndToEnd, SnapshotAndHistoryPopUpsOpenBesideTheIconButtonsWholeOnTheScreen)
{
    serve (false);

    for (const auto screen : { juce::Rectangle<int> (800, 600), juce::Rectangle<int> (1280, 800), juce::Rectangle<int> (1600, 1000) })
    {
        const auto size = juce::String (screen.getWidth()) + "x" + juce::String (screen.getHeight());
        SCOPED_TRACE (size.toStdString());
        startEditingOn (screen);

        struct Opened
        {
            const char* name;
            int rightInset;
        };

        for (const auto& popUp : { Opened{ "snapshot", 132 }, Opened{ "history", 66 } })
        {
            SCOPED_TRACE (popUp.name);
            const auto button = iconButton (screen, popUp.rightInset);
            const auto box = openPopUpWith (button);
            keepScreenshot (juce::String (popUp.name) + "_" + size);

            // The two icon buttons stand together; neither is hidden by a box opened from one of them.
            const auto buttons = iconButton (screen, 66).getUnion (iconButton (screen, 132));
            EXPECT_FALSE (box.intersects (buttons)) << "box " << box.toString() << ", buttons " << buttons.toString();
            EXPECT_TRUE (screen.contains (box)) << "box " << box.toString();

            if (juce::String (popUp.name) == "history")
            {
                // Its History tab, with the note under the list: the right half of the band under
                // the title, in the 300-pixel card centred in the box.
                const auto card = box.withSizeKeepingCentre (300, box.getHeight() - (box.getWidth() - 300));
                ASSERT_TRUE (display->click (card.getX() + 225, card.getY() + 65));
                std::this_thread::sleep_for (500ms);
                keepScreenshot ("history_tab_" + size);
            }

            closePopUp();
        }

        closeAndExpectCleanExit();
    }
}
