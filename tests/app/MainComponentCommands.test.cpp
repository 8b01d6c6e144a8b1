/*
 * Drives the main component through its commands and keys, mostly after a login has led to the
 * editing page: volume cards and full screen, audio device changes, the export choosers, and
 * projects handed to it from outside. Commands are either pressed as keys on the window's peer or
 * invoked directly, and their effects are read from the player page, its audio kernel or the
 * dialogs on the desktop. Much of the work is finished by the message loop, so the tests flush the
 * messages or run the loop until a condition holds before they look.
 */
#include "FakeAudioDeviceType.h"
#include "MainComponentTest.h"
#include "TestMedia.h"

#include "editor/PlayerPage.h"
#include "engine/AudioKernel.h"
#include "project/ProjectDataController.h"
#include "project/ProjectFile.h"
#include "ui/FullscreenAlert.h"

using namespace GuiTestSupport;

namespace
{
using Slot = AudioKernel::Slot;

/** The main component against a stand-in that serves a Sound Universe, so that a login leads
    to the editing page. Run alone on the display: it takes the keyboard focus and opens
    call-out boxes. */
class MainComponentCommandsTest : public MainComponentTest
{
protected:
    MainComponentCommandsTest()
        : MainComponentTest (true)
    {
    }

    // The login only starts the way to the editing page; the loop has to run until the component
    // reports that it has started. The ASSERT checks leave this helper alone, not the test that
    // called it.
    void showEditingPage()
    {
        acceptLogin();
        ASSERT_TRUE (runUntil ([this]
            { return main->hasStarted(); }));
        ASSERT_EQ (main->getShownPage(), &main->getPlayerPage());
    }

    /** Delivers the key as the window does while the page on show has the keyboard focus. */
    bool press (const juce::KeyPress& key)
    {
        // Looks the page up on each press, because the same key is sent to the login page first
        // and to the editing page later.
        auto* shown = main->getShownPage();
        shown->grabKeyboardFocus();
        EXPECT_TRUE (shown->hasKeyboardFocus (false));
        // The peer's answer tells whether anything used the key. It is kept before the flush,
        // which then lets the command do the work it has queued.
        const auto used = window.getPeer()->handleKeyPress (key);
        flushMessages();
        return used;
    }

    /** The labels of the dialogs on show over the main component. */
    static juce::StringArray shownDialogLabels()
    {
        // Walks all top-level windows, keeps the visible alerts and takes the text of each label
        // directly inside their pop-ups. The list is empty when no alert shows, and its order
        // follows the windows and their children.
        juce::StringArray labels;

        for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
            if (auto* alert = dynamic_cast<FullscreenAlert*> (juce::TopLevelWindow::getTopLevelWindow (i)); alert != nullptr && alert->isVisible())
                for (auto* child : alert->getPopUp()->getChildren())
                    if (auto* label = dynamic_cast<juce::Label*> (child))
                        labels.add (label->getText());

        return labels;
    }

    PlayerPage& page() { return main->getPlayerPage(); }
    AudioKernel& kernel() { return *page().videoPlayer->audioKernel; }
};
} // namespace

TEST_F (MainComponentCommandsTest, TheCommandKeysActOnlyOnceTheEditingPageIsShownAndCtrlFAlways)
{
    const auto soundTrackVolume = x11KeyPress ('v');
    const auto fullScreen = x11KeyPress ('f', juce::ModifierKeys::ctrlModifier);
    // press expects the page to get the keyboard focus, which needs the window in front and active
    // first.
    window.toFront (true);
    flushMessages();

    // The login page is still on show, so the plain key has to come back unused and open no card,
    // while Ctrl+F already works.
    EXPECT_FALSE (press (soundTrackVolume));
    EXPECT_EQ (page().callOutBox, nullptr);
    EXPECT_TRUE (press (fullScreen));
    EXPECT_TRUE (window.getPeer()->isFullScreen());

    showEditingPage();
    EXPECT_TRUE (page().hasKeyboardFocus (false)) << "its keys work at once";

    EXPECT_TRUE (press (soundTrackVolume));
    ASSERT_TRUE (runUntil ([this]
        { return page().callOutBox != nullptr; }));
    writePng (snapshot (*main), "main-component-editing-page");
    writePng (snapshot (*page().callOutBox), "main-component-sound-track-volume-card");

    // A command closes the open card before it runs.
    main->invokeDirectly ((int) MenuBar::CommandID::Stop, false);
    EXPECT_TRUE (runUntil ([this]
        { return page().callOutBox == nullptr; }));

    // The same key toggles: the first press made the window full screen, this one takes it back.
    EXPECT_TRUE (press (fullScreen));
    EXPECT_FALSE (window.getPeer()->isFullScreen());
}

TEST_F (MainComponentCommandsTest, TheDevicePlaysTheMusicAndAnotherRateRendersItAgainWithoutAnEntry)
{
    auto& devices = main->deviceManager;
    ASSERT_NE (devices.getCurrentAudioDevice(), nullptr) << "a sound card, or the silent device without one";

    showEditingPage();
    ASSERT_NE (kernel().getSong (Slot::score), nullptr);
    // Counted before the rate changes, so that rendering the music again can be shown to add
    // nothing to the undo history.
    const auto entries = main->getPlayerPage().projectDataController->history.size();

    auto setup = devices.getAudioDeviceSetup();
    // Picks a rate the device is not using, 48000 to 44100 and any other to 48000, since an
    // unchanged rate would prove nothing.
    setup.sampleRate = setup.sampleRate == 48000.0 ? 44100.0 : 48000.0;
    ASSERT_EQ (devices.setAudioDeviceSetup (setup, false), "");
    ASSERT_EQ (devices.getCurrentAudioDevice()->getCurrentSampleRate(), setup.sampleRate);

    EXPECT_EQ (kernel().getSampleRate(), setup.sampleRate);
    EXPECT_EQ (kernel().getSong (Slot::score)->getSampleRate(), setup.sampleRate);
    // An entry added by a queued message would otherwise be missed by the count below.
    flushMessages();
    EXPECT_EQ (main->getPlayerPage().projectDataController->history.size(), entries);

    // The device's thread plays the score song through the main component.
    kernel().setPosition (Slot::score, 0);
    kernel().setPlaying (Slot::score, true);
    EXPECT_TRUE (runUntil ([this]
        { return kernel().getPosition (Slot::score) > 0; }));
}

TEST_F (MainComponentCommandsTest, TheWatchReopensTheDeviceWhenTheDefaultOutputChanges)
{
    auto& devices = main->deviceManager;
    auto type = std::make_unique<FakeAudioDeviceType>();
    // Taken before the move. The object lives on inside the device manager, so the test can still
    // steer it and read what was opened.
    auto& system = *type;
    devices.addAudioDeviceType (std::move (type));
    devices.closeAudioDevice();
    devices.setCurrentAudioDeviceType (system.getTypeName(), true);
    ASSERT_EQ (system.opened, juce::StringArray ("Speakers"));

    // Nothing tells the component about this change; the loop runs until it has noticed by itself
    // and opened the other device.
    system.defaultIndex = 1;
    EXPECT_TRUE (runUntil ([&]
        { return system.opened.contains ("Headphones"); }));
    EXPECT_EQ (devices.getCurrentAudioDevice()->getName(), "Headphones");
}

TEST_F (MainComponentCommandsTest, TheExportCommandsAskForTheDestinationOnlyWhenTheProjectHasAVideo)
{
    showEditingPage();
    auto& audio = *page().exportAudioChooser;
    auto& video = *page().exportVideoChooser;

    // Invoked synchronously, and then flushed, so that a chooser opened by either route would
    // exist by the time of the checks.
    main->invokeDirectly ((int) MenuBar::CommandID::ExportAudio, false);
    main->invokeDirectly ((int) MenuBar::CommandID::ExportVideo, false);
    flushMessages();
    EXPECT_EQ (audio.chooser, nullptr);
    EXPECT_EQ (video.chooser, nullptr);

    const auto clip = root.getChildFile ("Beach.mov");
    // Plain text is enough here: the project only needs the address of a file that exists.
    ASSERT_TRUE (clip.replaceWithText ("a video"));
    page().projectDataController->setVideoUrl (juce::URL (clip));

    main->invokeDirectly ((int) MenuBar::CommandID::ExportAudio, false);
    flushMessages();
    ASSERT_NE (audio.chooser, nullptr);
    // Drops the open chooser, so that the video command starts with none on show.
    audio.chooser.reset();

    main->invokeDirectly ((int) MenuBar::CommandID::ExportVideo, false);
    flushMessages();
    EXPECT_NE (video.chooser, nullptr);
    video.chooser.reset();
}

TEST_F (MainComponentCommandsTest, AProjectNamedBeforeTheEditingPageShowsWaitsForItAndTheLastOneNamedOpens)
{
    // Each project names a video that is not there, so that opening it asks for the video by name.
    const auto projectFor = [this] (const juce::String& name)
    {
        ProjectData document;
        document.videoUrl = juce::URL (root.getChildFile (name + ".mp4"));
        const auto file = root.getChildFile (name + ".mdrz");
        EXPECT_TRUE (ProjectFile::save (file, document, {}).wasOk());
        return juce::URL (file);
    };

    main->loadProject (projectFor ("first"));
    main->loadProject (projectFor ("second"));
    flushMessages();
    EXPECT_TRUE (shownDialogLabels().isEmpty());

    showEditingPage();

    // The dialog reveals which project was opened. Comparing the whole list also rules out a
    // second dialog, one that names first.mp4.
    ASSERT_TRUE (runUntil ([]
        { return !shownDialogLabels().isEmpty(); }));
    EXPECT_EQ (shownDialogLabels(), juce::StringArray ({ "Missing video file.", "We couldn't find the video : second.mp4" }));
}

TEST_F (MainComponentCommandsTest, AProjectHandedOverFromOutsideClosesThePagesPopUpBeforeItTakesTheProjectsPlace)
{
    showEditingPage();
    ProjectData document;
    // A video that exists, so that opening the project has no missing file to ask about.
    document.videoUrl = juce::URL (TestMedia::blankVideo (4.0, false));
    const auto file = root.getChildFile ("handed over.mdrz");
    ASSERT_TRUE (ProjectFile::save (file, document, {}).wasOk());

    // The history pop-up lists the entries of the project about to go.
    page().onHistoryButton (false, false);
    flushMessages();
    // Becomes null when the box is deleted, so the last check can accept both a deleted box and
    // one that merely stopped being modal.
    const juce::Component::SafePointer<juce::CallOutBox> box (page().callOutBox);
    ASSERT_NE (box, nullptr);

    main->loadProject (juce::URL (file));
    // No messages are flushed after loadProject, so this holds only if the project was replaced
    // within the call.
    ASSERT_EQ (page().projectDataController->projectData.videoUrl, document.videoUrl) << "opened at once: nothing to save";
    EXPECT_TRUE (box == nullptr || !box->isCurrentlyModal()) << "closed as by a menu command";
}
