/*
 * Opens the audio track browser over the editing page and checks its placement, and what a choice
 * or a plain close does to the music, the current package and the history. The packages are
 * generated once and shared by all tests, while the asset manager, controller, kernel and page are
 * new for each. A test calls openBrowser, invokes the browser's callbacks directly in place of
 * clicks, then waits for the page to report it closed. Closing is asynchronous, so results are
 * checked only after that wait.
 */
#include "editor/PlayerPage.h"

#include "DialogTestSupport.h"
#include "PageTestSupport.h"

#include "assets/AlertBase.h"
#include "assets/AssetManager.h"
#include "browser/AudioTrackSelectorPopUp.h"
#include "services/UserData.h"
#include "ui/ColorProperties.h"

using namespace PageTestSupport;

namespace
{
// Satisfies the asset manager's need for an alert object while showing nothing.
class IgnoredAlert : public AlertBase
{
public:
    void show (AlertType, std::string) override {}
};

/** Three demo packages held as the asset library holds them, for the whole test process. */
std::vector<Package>& libraryPackages()
{
    // The members depend on each other in declaration order: the universe is generated inside the
    // folder, and the library is built over that universe.
    struct Library
    {
        TemporaryFolder folder;
        DemoUniverse universe = DemoUniverse::generate (folder.getChildFile ("universe"), { 3, 3, 5 });
        DemoUniverseLibrary demo{ universe };
        std::vector<Package> packages;

        Library()
        {
            // The packages are moved out of the demo library into one vector that does not grow
            // afterwards, so pointers such as &library[1] stay valid.
            for (const auto id : { 101, 102, 103 })
                packages.push_back (std::move (*demo.findPackage (id)));
        }
    };

    // Built on the first call only; later tests get the same packages without generating them
    // again.
    static Library library;
    return library.packages;
}

/** The editing page over three demo packages as the asset library holds them, a 30-second
    video laid out with the default sections and its music composed. The browser's call-out box
    closes itself when another program takes the keyboard focus, so these cases run alone. */
class PlayerPageBrowserTest : public EditorTestSupport::TimelineTest
{
protected:
    PlayerPageBrowserTest()
    {
        // The packages, the current package, the duration and the video's URL are all in place
        // before loadVideo lays out the sections and composes the music.
        assets.packages = &library;
        assets.tagCollections = &collections;
        assets.currentPackage = &library.front();
        page.setSize (1000, 700);
        surface.load (30.0);
        page.videoPlayer->transport->videoDuration = 30.0;
        controller.setVideoUrl (surface.url);
        page.loadVideo (false, false);
    }

    ~PlayerPageBrowserTest() override
    {
        // An open box is dismissed and its closing awaited here, while the page and everything it
        // points to still exist. Dismissal finishes through the message loop, so exitModalState
        // alone would not be enough.
        if (page.callOutBox != nullptr)
            page.callOutBox->exitModalState (0);
        GuiTestSupport::runUntil ([this]
            { return !page.audioTrackSelectorOpen; });
    }

    AudioTrackSelectorPopUp* openBrowser()
    {
        page.onAudioTrackSelectorButtonClick();
        // Gives the box's messages a chance to run before its content is looked up.
        GuiTestSupport::flushMessages();
        return page.callOutBox != nullptr ? DialogTestSupport::findChild<AudioTrackSelectorPopUp> (*page.callOutBox) : nullptr;
    }

    bool waitUntilClosed()
    {
        return GuiTestSupport::runUntil ([this]
            { return !page.audioTrackSelectorOpen; });
    }

    std::vector<Package>& library = libraryPackages();
    std::map<std::string, TagCollection> collections;
    IgnoredAlert alert;
    AssetManager assets{ juce::File::getSpecialLocation (juce::File::tempDirectory).getFullPathName().toStdString(), nullptr, alert };
    ProjectDataController controller{ assets };
    AudioKernel kernel;
    RecordingPageDelegate delegate;
    UserData user;
    FakeVideoContainer* surfacePointer = new FakeVideoContainer();
    FakeVideoContainer& surface = *surfacePointer;
    PlayerPage page{ &delegate, &assets, &kernel, &controller, nullptr, nullptr, &user, std::unique_ptr<VideoContainer> (surfacePointer) };
};
} // namespace

TEST_F (PlayerPageBrowserTest, OpensOnceCentredAboveTheMiddleOfTheDarkenedPage)
{
    GuiTestSupport::ScopedOnDesktop shown (page);
    auto* browser = openBrowser();
    ASSERT_NE (browser, nullptr);
    auto* box = page.callOutBox;

    EXPECT_TRUE (page.audioTrackSelectorOpen);
    EXPECT_TRUE (page.blackOverlay->isVisible());
    EXPECT_EQ (browser->getWidth(), 800);
    EXPECT_EQ (browser->getHeight(), 644);
    // Centring 800 by 644 in the 1000 by 700 page would give (100, 28); the expected y of 8 sits
    // 20 pixels higher.
    EXPECT_EQ (box->getScreenPosition() - page.getScreenPosition(), juce::Point<int> (100, 8));

    EXPECT_EQ (openBrowser(), browser) << "a second request leaves the open browser";
    EXPECT_EQ (page.callOutBox, box);

    auto image = GuiTestSupport::snapshot (page);
    {
        juce::Graphics g (image);
        // The box is drawn at its screen offset from the page. The inner block ends the Graphics
        // object before the image is written and sampled.
        g.drawImageAt (GuiTestSupport::snapshot (*box), box->getScreenX() - page.getScreenX(), box->getScreenY() - page.getScreenY());
    }
    GuiTestSupport::writePng (image, "sound-universe-browser-on-page");
    // The point (20, 20) lies left of the browser's edge at 100. The overlay's alpha of 0x99 is
    // 153 out of 255, or 60 per cent, laid over the page's background.
    EXPECT_TRUE (GuiTestSupport::pixelIs (image, 20, 20, ColorProperties::pageBackgroundColor.overlaidWith (ColorProperties::deepBlue900.withAlpha ((juce::uint8) 0x99)), 12))
        << "the page is darkened beside the browser";
}

TEST_F (PlayerPageBrowserTest, AChoiceClosesTheBrowserStopsThePreListenAndBuildsTheMusicForThePackage)
{
    GuiTestSupport::ScopedOnDesktop shown (page);
    auto* browser = openBrowser();
    ASSERT_NE (browser, nullptr);

    browser->packagePlayedCallback (&library[1]);
    // Establishes that the pre-listen was running, without which the later check that it stopped
    // would prove nothing.
    EXPECT_TRUE (kernel.isPlaying (AudioKernel::Slot::preview));
    browser->packageSelectedCallback (&library[2]);

    ASSERT_TRUE (waitUntilClosed());
    EXPECT_EQ (page.callOutBox, nullptr);
    EXPECT_FALSE (page.blackOverlay->isVisible());
    EXPECT_FALSE (kernel.isPlaying (AudioKernel::Slot::preview));
    EXPECT_EQ (assets.currentPackage, &library[2]);
    // The score slot must hold a song built from the chosen package, not just a changed current
    // package.
    EXPECT_EQ (kernel.getSong (AudioKernel::Slot::score)->package, &library[2]);
    ASSERT_FALSE (controller.history.empty());
    EXPECT_EQ (controller.history.back().event, HistoryEvent::SelectAudioTrack);
}

TEST_F (PlayerPageBrowserTest, ClosingWithoutAChoiceStopsThePreListenAndKeepsThePackage)
{
    GuiTestSupport::ScopedOnDesktop shown (page);
    auto* browser = openBrowser();
    ASSERT_NE (browser, nullptr);

    browser->packagePlayedCallback (&library[1]);
    page.callOutBox->exitModalState (0);

    ASSERT_TRUE (waitUntilClosed());
    EXPECT_FALSE (page.blackOverlay->isVisible());
    EXPECT_FALSE (kernel.isPlaying (AudioKernel::Slot::preview));
    EXPECT_EQ (assets.currentPackage, &library[0]);
    // Loading the video in the fixture left no entry either, so the history is empty from start to
    // end.
    EXPECT_TRUE (controller.history.empty());
}
