#pragma once

#include <juce_core/juce_core.h>

class PlayerPage;
class SectionView;

/**
    What the menu commands and keys do on the editing page beyond calling one of its operations:
    stepping through the undo history, stopping, the commands on the section under the play
    head, the volume cards, and closing the page's call-out pop-up before any command.

    The page (with its kernel, project controller and asset library) is borrowed and outlives
    the commands. Message thread only.
*/
class EditingCommands
{
public:
    explicit EditingCommands (PlayerPage& page);

    /** Steps back in the history and shows that entry; nothing when there is none. */
    void undo();

    /** Steps forward in the history and shows that entry; nothing at the end. */
    void redo();

    /** Stops the video and the music and puts both back at the start. */
    void stop();

    /** Asks whether to remove the section under the play head. */
    void removeSection();

    /** Composes the section under the play head again. */
    void reshuffleSection();

    /** Switches the brand melody of the section under the play head. */
    void toggleBrandMelody();

    /** Opens the volume card of the video's own sound for track 1, of the music for any other. */
    void openVolume (int track);

    /** Closes the page's call-out pop-up, if one is open. */
    void closePopUp();

private:
    /** The project was taken from the history: the music and the video stop, then the page shows
        the project again without recording an entry. */
    void reloadPage();

    SectionView* sectionOnPlayHead() const;

    PlayerPage& page;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditingCommands)
};
