#pragma once

#include "browser/AudioTrackOverlay.h"
#include "browser/TransparentButtonLookAndFeel.h"
#include "ui/TagLabel.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

class AudioTrackItemDelegate;
class Package;
struct UserData;

/**
    One row of the Sound Universe list: the package's artwork with a pre-listen picture and
    progress ring over it, its name, its tempo and tag chips, a credits button and, under the
    mouse, a select button. A click anywhere on the row toggles the pre-listen; a second click
    within doubleClickInterval, or the select button, chooses the package. The last row of the
    list (the feedback row) shows instead a line with a link to the request form.

    The list box owns the row and reuses it for any row index: all state comes back from the
    list model at every refresh (AudioTrackListModel::refreshComponentForRow). The row reports
    every action to its delegate and polls it every 25 ms while it plays. Neither the package,
    the delegate nor the profile is owned. Message thread only.
*/
class AudioTrackItem : public juce::Component,
                       public juce::Timer
{
public:
    /** @param clock  the millisecond counter that tells a double click from two clicks. */
    AudioTrackItem (AudioTrackItemDelegate* delegate, UserData* userData, std::function<juce::uint32()> clock = juce::Time::getMillisecondCounter);
    ~AudioTrackItem() override;

    //==============================================================================
    /** Shows the package (nothing of it when null): name, artwork, tag chips and tempo. Forgets
        the playing flag; the caller sets the row's state afterwards.
    */
    void setPackage (Package* package);

    /** The row shows the project's current Sound Universe: the "Selected" mark, white chips. */
    void setIsSelected (bool selected);

    /** Turns the row into the feedback row, or back into a package row. */
    void setIsBottomElement (bool bottom);

    void setIsPlaying (bool playing);
    void setIsFocused (bool focused);

    /** The pause picture while playing, the play picture otherwise; the ring follows. */
    void updatePlayPauseButtonImage();

    /** Chooses the package: selected, then played, as the owner expects. */
    void onSelectButtonClick();

    /** A click on the row: a double click chooses, a single click toggles the pre-listen. */
    void onRowButtonClick();

    //==============================================================================
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback() override;

    //==============================================================================
    /** The play picture (30 x 32), the pause picture (40 x 40) and the placeholder artwork. */
    static juce::Image playButtonImg();
    static juce::Image pauseButtonImg();
    static juce::Image tempImg();

    /** The placeholder artwork fitted into a square of the size, made once per size and kept:
        the full picture is far too large to scale at every paint.
    */
    static juce::Image scaledTempImg (int size);

    /** A package's picture fitted into a square of the size, made once per picture and size:
        reduced by halving, so that it does not shimmer as a single large reduction would.
    */
    static juce::Image scaledArtwork (const juce::Image& picture, int size);

    /** The request form's address with the user's first name and e-mail as query values. */
    static juce::String requestFormAddress (const juce::String& formAddress, const UserData& user);

    //==============================================================================
    Package* package = nullptr;
    juce::Label nameLabel;
    juce::Label selectedLabel;
    juce::ImageComponent selectedIcon;
    juce::ImageButton creditsButton;
    juce::ImageComponent artwork;
    AudioTrackOverlay overlay;
    juce::ImageButton playButton;
    juce::TextButton rowButton;
    bool isSelected = false;
    bool isHovered = false;
    bool isFocused = false;
    bool isPlaying = false;
    TagLabel tempoChip;
    std::vector<std::unique_ptr<TagLabel>> tagChips;
    std::unique_ptr<juce::DrawableButton> selectButton;
    AudioTrackItemDelegate* delegate;
    TransparentButtonLookAndFeel transparentLookAndFeel;
    juce::uint32 lastClickTime = 0;
    juce::uint32 doubleClickInterval = 400;
    bool isBottomElement = false;
    juce::Label moreLabel;
    juce::Label linkLabel;
    UserData* userData;

private:
    /** What a package row shows and the feedback row hides, bottom to top. */
    std::array<juce::Component*, 10> packageRowChildren();
    void showPlayState();
    void showArtwork();
    void layOutPackageRow();
    void layOutFeedbackRow();

    std::function<juce::uint32()> clock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioTrackItem)
};
