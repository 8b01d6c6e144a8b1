/*
 * Carries out commands through the page's project controller, video player and transport. Undo and
 * redo share one reload, run only when the controller reports a step; the section commands first
 * look up the section under the play head and do nothing without one.
 */
#include "app/EditingCommands.h"

#include "editor/PlayerPage.h"
#include "engine/AudioKernel.h"
#include "engine/PackageLookup.h"
#include "project/ProjectDataController.h"
#include "timeline/SectionView.h"

EditingCommands::EditingCommands (PlayerPage& pageToCommand)
    : page (pageToCommand)
{
}

void EditingCommands::undo()
{
    if (page.projectDataController->undo())
        reloadPage();
}

void EditingCommands::redo()
{
    if (page.projectDataController->redo())
        reloadPage();
}

void EditingCommands::reloadPage()
{
    page.videoPlayer->audioKernel->setPlaying (AudioKernel::Slot::score, false);
    page.videoPlayer->onStop();

    if (auto* package = page.projectDataController->assetManager->getCurrentPackage())
        page.videoPlayer->setCurrentAudioTrack (package);

    page.loadVideo (true, false);
}

void EditingCommands::stop()
{
    page.videoPlayer->stopAndRewind();
}

SectionView* EditingCommands::sectionOnPlayHead() const
{
    return page.videoPlayer->getSectionViewOnPlayHead();
}

void EditingCommands::removeSection()
{
    if (auto* view = sectionOnPlayHead())
        page.videoPlayer->transport->wantsToEraseSection (view, true);
}

void EditingCommands::reshuffleSection()
{
    if (auto* view = sectionOnPlayHead())
        page.onReshuffle (view->settings);
}

void EditingCommands::toggleBrandMelody()
{
    // Asks for the opposite of the section's present flag: one that uses the theme is asked to
    // stop.
    if (auto* view = sectionOnPlayHead())
        page.onUseTheme (!view->settings->timeMarker.usesTheme, view->settings);
}

void EditingCommands::openVolume (int track)
{
    // Clicks the timeline's own button, so the card opens the same way as by mouse.
    auto& timeline = *page.videoPlayer->transport->timelineSlider;
    (track == 1 ? timeline.sourceVolumeButton : timeline.volumeButton)->triggerClick();
}

void EditingCommands::closePopUp()
{
    // Ends the box's modal state with result 0.
    if (page.callOutBox != nullptr)
        page.callOutBox->exitModalState (0);
}
