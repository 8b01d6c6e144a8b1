/*
 * Opens the removal, settings and volume cards from the editing page and checks what each writes
 * to the project, when it closes and which history entries it leaves. Every case starts from a
 * project of five sections. openCard fetches the card from the page's call-out box, the test works
 * its controls, and waitUntilClosed lets the box finish closing before results are read.
 * newEntries gives the history events added since its previous call, so each check covers just the
 * steps in between.
 */
#include "EditedPageTest.h"

#include "editor/RemoveSectionPopUp.h"
#include "editor/SectionSettingsPopUp.h"
#include "editor/VolumePopUp.h"

namespace
{
using Type = ScorePartType;

/** The page's cards in their call-out boxes: run alone on the display, where no other program
    takes the keyboard focus (a box closes itself when its program is no longer in front). */
using PageCardsTest = EditedPageTest;
} // namespace

TEST_F (PageCardsTest, DeleteAsksBeforeRemovingTheSectionUnderThePlayHead)
{
    seek (9.0);
    EXPECT_TRUE (press (juce::KeyPress (juce::KeyPress::deleteKey)));
    auto* card = openCard<RemoveSectionPopUp>();
    ASSERT_NE (card, nullptr) << "Delete asks first";
    // Opening the card alone must change nothing; the section goes only once Return confirms.
    EXPECT_EQ (sectionCount(), 5u);
    EXPECT_TRUE (card->keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    ASSERT_TRUE (waitUntilClosed());
    EXPECT_EQ (sectionCount(), 4u);
    EXPECT_EQ (newEntries(), std::vector<HistoryEvent>{ HistoryEvent::RemoveSection });
}

TEST_F (PageCardsTest, RemovalCardRemovesOnConfirmAndCancelOnlyHidesTheEraseButton)
{
    // The second argument asks for confirmation through the card; with false the section is
    // removed at once.
    page.wantsToEraseSection (&view (0), true);
    auto* card = openCard<RemoveSectionPopUp>();
    ASSERT_NE (card, nullptr);
    GuiTestSupport::writePng (GuiTestSupport::flattenOn (GuiTestSupport::snapshot (*page.callOutBox), ColorProperties::pageBackgroundColor), "remove-section-card");

    // Shown by hand so that cancelling has a visible button to hide.
    view (0).eraseButton->setVisible (true);
    DialogTestSupport::click (*card->cancelButton);
    ASSERT_TRUE (waitUntilClosed());
    EXPECT_FALSE (view (0).eraseButton->isVisible());
    EXPECT_EQ (sectionCount(), 5u);

    // The first section goes: the next one starts the video.
    play();
    page.wantsToEraseSection (&view (0), true);
    card = openCard<RemoveSectionPopUp>();
    ASSERT_NE (card, nullptr);
    DialogTestSupport::click (*card->removeButton);
    ASSERT_TRUE (waitUntilClosed());
    // The music was playing when the removal was confirmed, and removing stops it.
    expectStopped();
    EXPECT_EQ (sectionCount(), 4u);
    EXPECT_EQ (project.section (0).timeMarker.type, Type::BuildUp);
    // The following section moves from its own start to bar 0, beat 0, so that no gap is left at
    // the beginning.
    EXPECT_EQ (project.section (0).timeMarker.scoreTime, ScoreTime (0, 0));
    EXPECT_EQ (newEntries(), std::vector<HistoryEvent>{ HistoryEvent::RemoveSection });

    // A card left open while the strip was rebuilt removes nothing.
    page.wantsToEraseSection (&view (1), true);
    card = openCard<RemoveSectionPopUp>();
    ASSERT_NE (card, nullptr);
    // Rebuilding the strip replaces the section views, so the view the card was opened for is no
    // longer there when onConfirm runs.
    timeline().resetMarkers();
    card->onConfirm();
    ASSERT_TRUE (waitUntilClosed());
    EXPECT_EQ (sectionCount(), 4u);
    EXPECT_TRUE (newEntries().empty());
}

TEST_F (PageCardsTest, SettingsCardEditsItsSectionAndClosesOnReshuffle)
{
    page.didSelectSection (&view (2));
    auto* card = openCard<SectionSettingsPopUp>();
    ASSERT_NE (card, nullptr);
    EXPECT_EQ (card->getHeight(), 246);
    EXPECT_EQ (card->partTypeBox->getNumItems(), 6) << "the demo package has a sonic logo";
    GuiTestSupport::writePng (GuiTestSupport::flattenOn (GuiTestSupport::snapshot (*page.callOutBox), ColorProperties::pageBackgroundColor), "section-settings-card");

    // Item ids are the enum value plus one, since a ComboBox reserves 0 for no selection. The
    // synchronous notification applies the change before the next line runs.
    card->partTypeBox->setSelectedId ((int) Type::BuildDown + 1, juce::sendNotificationSync);
    DialogTestSupport::click (*card->useThemeToggle);
    EXPECT_EQ (project.section (2).timeMarker.type, Type::BuildDown);
    // A freshly built ProjectData supplies the default flag, and the toggle must have left the
    // opposite value.
    EXPECT_EQ (project.section (2).timeMarker.usesTheme, !ProjectData().sections.get (2)->timeMarker.usesTheme);
    EXPECT_NE (page.callOutBox, nullptr) << "type and melody leave the card open";

    view (2).eraseButton->setVisible (true);
    DialogTestSupport::click (*card->reshuffleButton);
    ASSERT_TRUE (waitUntilClosed());
    EXPECT_FALSE (view (2).eraseButton->isVisible());
    EXPECT_EQ (newEntries(), (std::vector<HistoryEvent>{ HistoryEvent::ChangeSectionType, HistoryEvent::ChangeUseTheme, HistoryEvent::Reshuffle }));
}

TEST_F (PageCardsTest, VolumeCardWritesTheGainAndRecordsEachGestureOrItsClosing)
{
    auto& sourceButton = *timeline().sourceVolumeButton;
    // Track 1 is the video's own sound and track 0 the composed music.
    page.onVolumeButton (1, &sourceButton);
    auto* card = openCard<VolumePopUp>();
    ASSERT_NE (card, nullptr);
    EXPECT_EQ (DialogTestSupport::findChild<juce::Label> (*card)->getText(), "Original Audio Volume");
    EXPECT_EQ (card->gainSlider.getValue(), -60.0) << "a new project's video sound is silent";
    EXPECT_TRUE (timeline().sourceVolumeButtonLookAndFeel.isMuted);

    // From the silent -60 the speaker button goes to a gain of 0, which also clears the muted
    // look.
    DialogTestSupport::click (*card->speakerButton);
    EXPECT_EQ (project.controller.projectData.sourceTrackSettings.gain.load(), 0.0f);
    EXPECT_FALSE (timeline().sourceVolumeButtonLookAndFeel.isMuted);
    EXPECT_TRUE (newEntries().empty()) << "recorded when the card closes";
    page.callOutBox->exitModalState (0);
    ASSERT_TRUE (waitUntilClosed());
    EXPECT_EQ (newEntries(), std::vector<HistoryEvent>{ HistoryEvent::VolumeChange });
    // A history with a single entry does not count as unsaved work; the flag must agree with
    // whether there is more than one.
    EXPECT_TRUE (project.controller.needsSave == (project.controller.history.size() > 1));

    page.onVolumeButton (0, timeline().volumeButton.get());
    card = openCard<VolumePopUp>();
    ASSERT_NE (card, nullptr);
    EXPECT_EQ (DialogTestSupport::findChild<juce::Label> (*card)->getText(), "Sound Track Volume");
    auto& slider = card->gainSlider;
    // Pressing at x = 0 takes the slider to its lowest value, -60, and releasing it ends the
    // gesture, which is what records the entry.
    slider.mouseDown (GuiTestSupport::mouseEventAt (slider, { 0.0f, 20.0f }, juce::ModifierKeys::leftButtonModifier));
    slider.mouseUp (GuiTestSupport::mouseEventAt (slider, { 0.0f, 20.0f }));
    EXPECT_EQ (project.controller.projectData.scoreTrackSettings.gain.load(), -60.0f);
    EXPECT_TRUE (timeline().volumeButtonLookAndFeel.isMuted);
    EXPECT_EQ (newEntries(), std::vector<HistoryEvent>{ HistoryEvent::VolumeChange });
    page.callOutBox->exitModalState (0);
    ASSERT_TRUE (waitUntilClosed());
    // The gesture has already been recorded, so closing the card must not add a second entry for
    // the same change.
    EXPECT_TRUE (newEntries().empty());
}
