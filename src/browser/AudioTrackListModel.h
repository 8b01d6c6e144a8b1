#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

class AudioTrackItemDelegate;
class Package;
struct UserData;

/**
    The model of the Sound Universe list: one AudioTrackItem per displayed package, the last
    entry drawn as the feedback row.

    The list box keeps row components only for the rows on screen and reuses them for any row,
    so the state that must outlive a component (the selected, playing and focused package) lives
    here and every refreshed row rebuilds itself from it. Nothing here is owned: the browser owns
    the displayed list, the packages belong to the asset library. Message thread only.
*/
class AudioTrackListModel : public juce::ListBoxModel
{
public:
    /** @param clock  handed to every row: the millisecond counter that times double clicks. */
    AudioTrackListModel (AudioTrackItemDelegate* delegate,
        Package* selectedPackage,
        UserData* userData,
        juce::ListBox* listBox,
        std::function<juce::uint32()> clock = juce::Time::getMillisecondCounter);

    /** The displayed list, the feedback entry included (0 while no list is set). */
    int getNumRows() override;

    void paintListBoxItem (int rowNumber, juce::Graphics&, int width, int height, bool rowIsSelected) override;

    /** Makes or reuses an AudioTrackItem and gives it the row's package and state. */
    juce::Component* refreshComponentForRow (int rowNumber, bool isRowSelected, juce::Component* existingComponentToUpdate) override;

    /** The newly selected row becomes the focused one. */
    void selectedRowsChanged (int lastRowSelected) override;

    //==============================================================================
    /** The packages shown, then the feedback entry; set by the owner before each list update. */
    const std::vector<Package*>* displayedPackages = nullptr;
    AudioTrackItemDelegate* delegate;
    /** Drawn as selected: the project's Sound Universe. */
    Package* selectedPackage;
    Package* playingPackage = nullptr;
    Package* focusedPackage = nullptr;
    UserData* userData;
    juce::ListBox* listBox;

private:
    std::function<juce::uint32()> clock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioTrackListModel)
};
