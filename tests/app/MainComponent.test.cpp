#include "MainComponentTest.h"

#include "DialogTestSupport.h"

#include "app/LoginPage.h"
#include "app/OnBoardingPage.h"
#include "editor/PlayerPage.h"
#include "services/DirManager.h"
#include "ui/FullscreenAlert.h"

using namespace GuiTestSupport;

TEST_F (MainComponentTest, StartsOnTheLoginPageWithTheMenusHiddenButTheKeysRegistered)
{
    EXPECT_EQ (main->getShownPage(), &main->getLoginPage());
    EXPECT_TRUE (main->getLoginPage().isVisible());
    EXPECT_EQ (main->getOnBoardingPage().getParentComponent(), nullptr);
    EXPECT_EQ (main->getPlayerPage().getParentComponent(), nullptr);
    EXPECT_FALSE (menuBar().isVisible());
    EXPECT_TRUE (main->getMenuBarNames().isEmpty());
    EXPECT_FALSE (main->hasStarted());

    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    ASSERT_NE (display, nullptr);
    // Both rectangles lose their origin, so just the size has to match the display's user area.
    EXPECT_EQ (main->getBounds().withZeroOrigin(), display->userArea.withZeroOrigin());

    const auto save = juce::KeyPress ('s', juce::ModifierKeys::commandModifier, 0);
    EXPECT_EQ (main->getKeyMappings()->findCommandForKeyPress (save), (int) MenuBar::CommandID::SaveProject);
    EXPECT_TRUE (DirManager::getInstance().getAppDataRootDirectory().getChildFile ("Melodrift.settings").existsAsFile());
}

TEST_F (MainComponentTest, LaysEveryPageOutWhetherShownOrNot)
{
    main->setSize (1000, 700);

    EXPECT_EQ (main->getLoginPage().getBounds(), juce::Rectangle<int> (0, 0, 1000, 700));
    EXPECT_EQ (main->getOnBoardingPage().getBounds(), juce::Rectangle<int> (0, 0, 1000, 700));
    EXPECT_EQ (menuBar().getBounds(), juce::Rectangle<int> (0, 0, 1000, 32));
    // The bar takes its 32 pixels even while hidden, which leaves 700 - 32 = 668 for the page.
    EXPECT_EQ (main->getPlayerPage().getBounds(), juce::Rectangle<int> (0, 32, 1000, 668));
}

TEST_F (MainComponentTest, AFailedCatalogueAfterTheLoginBringsTheLoginPageBackWithItsAlert)
{
    // Away from the screen's origin, where an alert placed against the screen would show.
    window.setBounds (120, 80, 1000, 700);
    ASSERT_NO_FATAL_FAILURE (acceptLoginUntilTheCatalogueFails());
    EXPECT_EQ (main->getLoginPage().getParentComponent(), nullptr);

    ASSERT_TRUE (runUntil ([&]
        { return main->getShownPage() == &main->getLoginPage(); }));
    EXPECT_EQ (main->getOnBoardingPage().getParentComponent(), nullptr);
    auto* alert = dynamic_cast<FullscreenAlert*> (findDesktopComponent ([] (juce::Component& c)
        { return c.getName() == "Alert" && c.isVisible(); }));
    ASSERT_NE (alert, nullptr);
    EXPECT_EQ (alert->getScreenBounds(), window.getScreenBounds()) << "the alert covers the main window";
    EXPECT_FALSE (main->hasStarted());

    click (*DialogTestSupport::findButton (*alert->getPopUp(), "Ok"));
    EXPECT_TRUE (main->getLoginPage().hasKeyboardFocus (true)) << "Return signs in again";
}

TEST_F (MainComponentTest, TeardownWaitsForARunningSynchronisation)
{
    ASSERT_NO_FATAL_FAILURE (acceptLoginUntilTheCatalogueFails());
    // Without this wait the component could be gone before the request arrives, and the count
    // below would be 0.
    ASSERT_TRUE (standIn.waitForArrivals (cataloguePath, 1, std::chrono::seconds (10)));

    // The window does not own its content, so it has to let go of the component before that is
    // destroyed.
    window.clearContentComponent();
    main.reset();

    // The request ended before the services it reports to went, and nothing was left behind to run.
    EXPECT_EQ (standIn.countRequests (cataloguePath), 1);
    flushMessages();
}
