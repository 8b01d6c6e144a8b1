#pragma once

#include "browser/AudioTrackCreditsOverlay.h"
#include "browser/AudioTrackItemDelegate.h"
#include "browser/AudioTrackListModel.h"
#include "browser/AudioTrackTagButton.h"
#include "browser/AudioTrackTagList.h"
#include "browser/PackageFilter.h"
#include "browser/TempoRanges.h"
#include "engine/Package.h"
#include "ui/PopUpBase.h"
#include "ui/SearchBarLookAndFeel.h"

#include <functional>
#include <map>
#include <memory>
#include <unordered_set>
#include <vector>

class AssetManager;
class AudioKernel;
struct UserData;

/**
    The Sound Universe browser: a search field, a row of filter buttons with their shared check
    list, the list of packages with a result count, and a credits panel. The user pre-listens to
    packages and chooses one; the browser reports both to its host and changes nothing itself.

    Hosting: the host builds it with the kernel, the asset library and the user's profile, sets
    both callbacks (and onDestroyed), gives it its size and shows it in a juce::CallOutBox that
    owns it. The close button and Cmd+U end that box's modal state; after a choice the host
    closes the box itself. Without an enclosing box they do nothing.

    - packagePlayedCallback: the user toggled the pre-listen of the package; the host starts it,
      or stops it when that package is the one sounding. Never called with null.
    - packageSelectedCallback: the user chose the package. Called at most once per browser, with
      null when the project has no Sound Universe and nothing is focused. The host stops the
      pre-listen, makes the package the project's and closes the box.

    The feedback row at the end of the list is never handed to the host. The kernel's pre-listen
    flag and play positions are read (not written) for the rows' progress rings.

    The asset library's packages, categories and brands must stay unchanged, and the kernel, the
    asset library and the profile alive, while the browser exists. A super-user's Brand and
    Status selections are kept in the profile, so the next browser starts from them.
    Message thread only.
*/
class AudioTrackSelectorPopUp : public PopUpBase,
                                public juce::TextEditor::Listener,
                                public AudioTrackItemDelegate
{
public:
    /** kernel may be null (no progress is shown); assets and user must not be. */
    AudioTrackSelectorPopUp (AudioKernel* kernel, AssetManager* assets, UserData* user);
    ~AudioTrackSelectorPopUp() override;

    //==============================================================================
    /** Any press of the application outside the filter buttons and the check list closes the list. */
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;

    void textEditorTextChanged (juce::TextEditor&) override;

    //==============================================================================
    void onPackageSelected (Package* package) override;
    void onPackagePlayed (Package* package) override;
    void clearAllPlaying (AudioTrackItem* playingRow) override;
    void selectFocused (AudioTrackItem* focusedRow) override;
    void onCreditsButtonClicked (Package* package) override;
    float getPreviewPlayRatioPosition() override;
    bool getPreviewIsPlaying() override;

    //==============================================================================
    /** The packages of the asset library that pass the filter, in the library's order. */
    std::vector<Package*> filterPackageList (const PackageFilter& filter) const;

    /**
        Rebuilds the list from the search text and the filter selections, with its count. The
        focused package stays focused and selected when it is still listed; otherwise nothing is
        focused or selected any more.
    */
    void updateDisplayedPackageList();

    /** The search text and the selections of the visible filter buttons, but that of except. */
    PackageFilter gatherFilter (const AudioTrackTagButton* except = nullptr) const;

    /** Fills the check list with the items of the button that can still match, ticks its
        selection, and shows the list under it.
    */
    void displayTagListItems (AudioTrackTagButton* button);

    /** The set's strings in the order the set yields them. */
    static juce::StringArray unorderedSetToStringArray (const std::unordered_set<std::string>& set);

    /** The browser's fixed credit holder. */
    static constexpr const char* rightsHolder = "Brevalle / Melodrift";

    //==============================================================================
    std::function<void (Package*)> packagePlayedCallback;
    std::function<void (Package*)> packageSelectedCallback;
    std::unique_ptr<juce::TextButton> closeButton;
    juce::ImageComponent closeIcon;
    std::unique_ptr<juce::TextEditor> searchEditor;
    std::unique_ptr<juce::DrawableButton> eraseSearchButton;
    std::vector<std::unique_ptr<AudioTrackTagButton>> tagButtons;
    AudioTrackTagButton* tempoButton = nullptr;
    AudioTrackTagButton* brandButton = nullptr;
    /** Null unless the user is a super-user. */
    AudioTrackTagButton* statusButton = nullptr;
    std::unique_ptr<juce::ListBox> listBox;
    std::unique_ptr<AudioTrackTagList> tagList;
    /** The button whose check list was opened last; null until one was. */
    AudioTrackTagButton* currentTagButton = nullptr;
    AudioTrackCreditsOverlay creditsOverlay;
    SearchBarLookAndFeel searchLookAndFeel;
    juce::LookAndFeel_V4 eraseButtonLookAndFeel;
    std::vector<Package>* packages;
    Package* currentPackage;
    /** The feedback row's package: always the last entry of the list. */
    Package moreRowPackage;
    std::map<std::string, TagCollection>* tagCollections;
    std::unique_ptr<AudioTrackListModel> listModel;
    std::unordered_set<std::string> brands;
    juce::Label resultLabel;
    std::vector<Package*> displayedPackages;
    AudioKernel* audioKernel;
    TempoRanges tempoRanges;
    UserData* userData;
    int listScrollStep = 8;

private:
    void setUpSearch();
    void showCurrentPackage();
    void buildTagButtons();
    AudioTrackTagButton* addTagButton (const juce::String& title, const juce::StringArray& items, juce::Colour colour);
    void configureTagButtons();
    void onTagButtonClicked (AudioTrackTagButton* button);
    void onTagButtonCleared (AudioTrackTagButton* button);
    void onTagListChanged (AudioTrackTagButton* button);
    void rememberSelections();
    void toggleStatusButton();
    void closeEnclosingBox();
    void togglePreListen (Package* package);
    void keepFocusListed();
    juce::StringArray availableItems (AudioTrackTagButton* button);

    /** Calls the row function for every row that has a component now. */
    void forEachRow (const std::function<void (int, AudioTrackItem&)>& function);

    /** Set once a package was handed to the host: the host is closing the browser. */
    bool hasChosen = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioTrackSelectorPopUp)
};
