/*
 * Shows one row of the browser: either a package with artwork, tags and preview controls, or, as
 * the bottom element, a feedback text with a link. Clicks go out through the delegate, while the
 * row keeps its own isPlaying flag, which a timer brings back in line when the preview stops.
 * isBottomElement decides how the row is painted, laid out and how it reacts to the mouse. Hover,
 * selection and play state together decide which controls are visible, so several methods set that
 * visibility again.
 */
#include "browser/AudioTrackItem.h"

#include "browser/AudioTrackItemDelegate.h"
#include "browser/AudioTrackItemLayout.h"
#include "engine/Package.h"
#include "services/DeploymentSettings.h"
#include "services/UrlLauncher.h"
#include "services/UserData.h"
#include "tables/StringHelper.h"
#include "ui/ColorProperties.h"
#include "ui/DesignProperties.h"
#include "ui/ResourceIcon.h"

#include <map>

namespace
{
using FontType = DesignProperties::FontType;

void setOnlyImage (juce::ImageButton& button, const juce::Image& image)
{
    // One picture serves the normal, hover and pressed states, so the button looks the same in
    // each. The first argument keeps the button from resizing itself to the image, leaving its
    // bounds to the layout.
    button.setImages (false, true, true, image, 1.0f, {}, image, 1.0f, {}, image, 1.0f, {});
}

/** The picture fitted into a square of the size, proportions kept. Halving step by step keeps
    every source pixel in the average, where one large reduction would skip most of them.
*/
juce::Image reduceTo (juce::Image image, int size)
{
    const auto fitted = juce::RectanglePlacement (juce::RectanglePlacement::centred)
                            .appliedTo (image.getBounds().toFloat(), juce::Rectangle<float> ((float) size, (float) size));
    // A very flat picture could round to a height of 0: 1000 x 4 fitted into 64 is about 64 x
    // 0.26. The minimum of 1 keeps the image valid.
    const auto width = juce::jmax (1, juce::roundToInt (fitted.getWidth()));
    const auto height = juce::jmax (1, juce::roundToInt (fitted.getHeight()));

    // A 1000 x 500 picture for size 64 has the target 64 x 32. It is halved to 500 x 250, 250 x
    // 125 and 125 x 62, and stops there because 62 is narrower than 64; the last step does the
    // rest.
    while (image.getWidth() / 2 >= width && image.getHeight() / 2 >= height)
        image = image.rescaled (image.getWidth() / 2, image.getHeight() / 2, juce::Graphics::highResamplingQuality);

    return image.rescaled (width, height, juce::Graphics::highResamplingQuality);
}
} // namespace

AudioTrackItem::AudioTrackItem (AudioTrackItemDelegate* itemDelegate, UserData* user, std::function<juce::uint32()> millisecondClock)
    : selectedLabel ({}, "Selected")
    , selectButton (std::make_unique<juce::DrawableButton> ("Select", juce::DrawableButton::ImageFitted))
    , delegate (itemDelegate)
    , moreLabel ({}, "Want more Sound Universe ? Let us know")
    , linkLabel ({}, "here")
    , userData (user)
    , clock (std::move (millisecondClock))
{
    // The timer runs for the row's whole life; timerCallback returns at once unless the row is
    // playing.
    startTimer (25);

    for (auto* child : packageRowChildren())
        addAndMakeVisible (child);

    setOnlyImage (creditsButton, ResourceIcon::getImage ("credits_png"));
    creditsButton.onClick = [this]
    { delegate->onCreditsButtonClicked (package); };

    playButton.setClickingTogglesState (true);
    updatePlayPauseButtonImage();
    overlay.setInterceptsMouseClicks (false, false);

    selectedLabel.setJustificationType (juce::Justification::right);
    selectedLabel.setFont (DesignProperties::getFont (FontType::Control));
    selectedIcon.setImage (ResourceIcon::getImage ("check_png"));
    selectedIcon.setVisible (false);

    selectButton->setToggleState (false, juce::dontSendNotification);
    selectButton->setVisible (false);
    selectButton->onClick = [this]
    { onSelectButtonClick(); };

    rowButton.onClick = [this]
    { onRowButtonClick(); };
    rowButton.setLookAndFeel (&transparentLookAndFeel);

    nameLabel.setJustificationType (juce::Justification::left);
    nameLabel.setFont (DesignProperties::getFont (FontType::Subtitle));

    // Listening to nested children as well keeps the hover state right while the pointer is over a
    // button or label, and brings clicks on linkLabel to mouseUp. Moving between children arrives
    // as an exit and an enter, so both handlers must stand being called repeatedly.
    addMouseListener (this, true);

    // Clicking these buttons must not take the keyboard focus from the component that holds it.
    for (auto* button : std::initializer_list<juce::Component*>{ &rowButton, selectButton.get(), &creditsButton, &playButton })
        button->setWantsKeyboardFocus (false);

    playButton.setVisible (false);
    overlay.setVisible (false);

    moreLabel.setFont (DesignProperties::getFont (FontType::Subtitle));
    moreLabel.setColour (juce::Label::textColourId, ColorProperties::white);
    moreLabel.setJustificationType (juce::Justification::centred);

    auto linkFont = DesignProperties::getFont (FontType::Subtitle);
    linkFont.setUnderline (true);
    linkLabel.setFont (linkFont);
    linkLabel.setColour (juce::Label::textColourId, ColorProperties::grey);

    addAndMakeVisible (moreLabel);
    addAndMakeVisible (linkLabel);
}

AudioTrackItem::~AudioTrackItem()
{
    // A component must not keep pointing to a look-and-feel that is being destroyed, so the
    // pointers are cleared before the members go.
    rowButton.setLookAndFeel (nullptr);
    selectButton->setLookAndFeel (nullptr);
}

//==============================================================================
void AudioTrackItem::setPackage (Package* newPackage)
{
    package = newPackage;
    // Destroying a chip also removes it from this component, so no tags of the previous package
    // stay on screen.
    tagChips.clear();
    isPlaying = false;

    if (package != nullptr)
    {
        nameLabel.setText (StringHelper::fromUtf8 (package->name), juce::dontSendNotification);

        for (const auto& tag : package->tagList)
        {
            auto chip = std::make_unique<TagLabel>();
            // Chips are added after rowButton and therefore lie in front of it; letting clicks
            // through keeps the row clickable there.
            chip->setInterceptsMouseClicks (false, false);
            chip->setTag (StringHelper::fromUtf8 (tag.name), tag.collection != nullptr ? tag.collection->colour : juce::Colour (0x00ffffff));
            addAndMakeVisible (*chip);
            tagChips.push_back (std::move (chip));
        }

        tempoChip.label.setText (juce::String (package->tempo) + " BPM", juce::dontSendNotification);
    }

    showPlayState();
    resized();
}

void AudioTrackItem::setIsSelected (bool selected)
{
    isSelected = selected;
    selectedLabel.setVisible (selected);
    selectedIcon.setVisible (selected);
    tempoChip.setSelected (selected);

    for (auto& chip : tagChips)
        chip->setSelected (selected);
}

void AudioTrackItem::setIsBottomElement (bool bottom)
{
    isBottomElement = bottom;

    for (auto* child : packageRowChildren())
        child->setVisible (!bottom);

    moreLabel.setVisible (bottom);
    linkLabel.setVisible (bottom);
    resized();
}

// Changes only the row's own state and look. The delegate is not called, so the timer can use this
// when a preview ends without triggering playback.
void AudioTrackItem::setIsPlaying (bool playing)
{
    isPlaying = playing;
    updatePlayPauseButtonImage();
    showPlayState();
    repaint();
}

void AudioTrackItem::setIsFocused (bool focused)
{
    isFocused = focused;
    repaint();
}

void AudioTrackItem::updatePlayPauseButtonImage()
{
    setOnlyImage (playButton, isPlaying ? pauseButtonImg() : playButtonImg());

    if (overlay.isPlaying != isPlaying)
    {
        overlay.isPlaying = isPlaying;
        overlay.repaint();
    }

    overlay.setVisible (isPlaying || isHovered);
}

void AudioTrackItem::onSelectButtonClick()
{
    // Selecting comes first, then the same play request that a single click sends.
    delegate->onPackageSelected (package);
    delegate->onPackagePlayed (package);
}

// A single click toggles the preview, and a second one within doubleClickInterval selects the
// package. The first click is not held back to wait for a second, so a double click has already
// sent one play request before onSelectButtonClick sends another.
void AudioTrackItem::onRowButtonClick()
{
    const auto now = clock();

    // Unsigned subtraction survives the wrap of the 32-bit clock: from 0xfffffff0 to 0x10 gives 32
    // ms.
    if ((juce::uint32) (now - lastClickTime) < doubleClickInterval)
    {
        onSelectButtonClick();
    }
    else
    {
        delegate->onPackagePlayed (package);
        const auto wasPlaying = isPlaying;
        isPlaying = !isPlaying;

        // Other rows need clearing only when this one starts, which is why the state before the
        // flip is kept.
        if (!wasPlaying)
            delegate->clearAllPlaying (this);

        updatePlayPauseButtonImage();
        showPlayState();
        repaint();

        isFocused = true;
        delegate->selectFocused (this);
        repaint();
    }

    // Stored after a double click too, so a third quick click is measured from the second and
    // selects again.
    lastClickTime = now;
}

//==============================================================================
void AudioTrackItem::mouseEnter (const juce::MouseEvent& e)
{
    if (isBottomElement)
    {
        if (e.eventComponent == &linkLabel)
            linkLabel.setColour (juce::Label::textColourId, ColorProperties::white);

        return;
    }

    isHovered = true;
    // A row that is already selected does not offer the button again.
    selectButton->setVisible (!isSelected);
    playButton.setVisible (true);
    overlay.setVisible (true);
    repaint();
}

void AudioTrackItem::mouseExit (const juce::MouseEvent& e)
{
    if (isBottomElement)
    {
        if (e.eventComponent == &linkLabel)
            linkLabel.setColour (juce::Label::textColourId, juce::Colour (0x80ffffff));

        return;
    }

    isHovered = false;
    selectButton->setVisible (false);
    // A playing row keeps its play button and overlay after the pointer leaves.
    playButton.setVisible (isPlaying);
    overlay.setVisible (isPlaying);
    repaint();
}

void AudioTrackItem::mouseUp (const juce::MouseEvent& e)
{
    // Clicks on other children arrive here as well, so the link is told apart by eventComponent.
    // Without user data there is nothing to fill the form with, and the click is ignored.
    if (!isBottomElement || e.eventComponent != &linkLabel || userData == nullptr)
        return;

    UrlLauncher::current().open (requestFormAddress (DeploymentSettings::current().requestForm, *userData));
}

juce::String AudioTrackItem::requestFormAddress (const juce::String& formAddress, const UserData& user)
{
    // Escaping as parameters keeps characters in the values from being read as URL syntax: the
    // name "A&B" becomes "A%26B" and does not start a new parameter.
    return formAddress + "?firstname=" + juce::URL::addEscapeChars (StringHelper::fromUtf8 (user.firstName), true) + "&email=" + juce::URL::addEscapeChars (StringHelper::fromUtf8 (user.email), true);
}

void AudioTrackItem::paint (juce::Graphics& g)
{
    if (isBottomElement)
    {
        g.fillAll (ColorProperties::deepBlue900);
        return;
    }

    // Selection wins over hover, so a selected row keeps its colour under the pointer.
    g.fillAll (isSelected ? ColorProperties::electricBlue : isHovered ? ColorProperties::deepBlue900
                                                                      : ColorProperties::deepBlue700);

    const auto width = (float) getWidth();
    g.setColour (ColorProperties::deepBlue500);
    g.drawLine (0.0f, 0.0f, width, 0.0f, 1.0f);

    if (isSelected)
    {
        // Only the button's bounds are needed here; layOutPackageRow sets them whether or not the
        // button is visible.
        const auto area = selectButton->getBounds().toFloat();
        g.setColour (ColorProperties::white);
        g.drawRoundedRectangle (area.getX() + 0.5f, area.getY() + 0.5f, juce::jmax (area.getWidth() - 1.0f, 0.0f), juce::jmax (area.getHeight() - 1.0f, 0.0f), 8.0f, 1.5f);
    }

    if (isFocused)
    {
        g.setColour (ColorProperties::white);
        g.drawRect (1.0f, 1.0f, width - 1.0f, (float) getHeight() - 1.0f, 1.0f);
    }
}

void AudioTrackItem::resized()
{
    if (isBottomElement)
        layOutFeedbackRow();
    else
        layOutPackageRow();
}

void AudioTrackItem::timerCallback()
{
    if (delegate == nullptr || !isPlaying)
        return;

    const auto ratio = juce::jlimit (0.0f, 1.0f, delegate->getPreviewPlayRatioPosition());

    // The comparison is with the last drawn value, so small steps add up. In a 60-second preview
    // one 25 ms tick moves the ratio by about 0.0004, so roughly every third tick repaints.
    if (std::abs (overlay.progress - ratio) > 0.001f)
    {
        overlay.progress = ratio;
        overlay.repaint();
    }

    // Nothing else in this class notices a preview that ends by itself, so this check is what
    // resets the row.
    if (!delegate->getPreviewIsPlaying())
        setIsPlaying (false);
}

//==============================================================================
juce::Image AudioTrackItem::playButtonImg()
{
    return ResourceIcon::getImage ("play_png");
}

juce::Image AudioTrackItem::pauseButtonImg()
{
    return ResourceIcon::getImage ("pause_png");
}

juce::Image AudioTrackItem::tempImg()
{
    return ResourceIcon::getImage ("artwork_placeholder_png");
}

juce::Image AudioTrackItem::scaledTempImg (int size)
{
    // Shared by all rows, so the placeholder is reduced once per size.
    static std::map<int, juce::Image> scaled;

    if (size <= 0)
        return {};

    auto& image = scaled[size];

    if (!image.isValid())
        image = reduceTo (tempImg(), size);

    return image;
}

juce::Image AudioTrackItem::scaledArtwork (const juce::Image& picture, int size)
{
    struct Thumbnail
    {
        juce::Image source, scaled;
    };

    // Keyed by the picture's pixels; holding the source keeps that key from being reused.
    static std::map<std::pair<const juce::ImagePixelData*, int>, Thumbnail> thumbnails;

    if (size <= 0 || !picture.isValid())
        return {};

    // The key follows the pixels and not the package: a replaced picture gets its own entry, while
    // drawing into the same pixels later does not refresh its thumbnail.
    auto& thumbnail = thumbnails[{ picture.getPixelData(), size }];

    if (!thumbnail.scaled.isValid())
        thumbnail = { picture, reduceTo (picture, size) };

    return thumbnail.scaled;
}

//==============================================================================
std::array<juce::Component*, 10> AudioTrackItem::packageRowChildren()
{
    // The constructor adds the children in this order, which makes it the stacking order.
    // rowButton covers everything listed before it and so takes clicks meant for playButton, while
    // selectButton and creditsButton lie above it and get their own.
    return { &nameLabel, &artwork, &selectedLabel, &selectedIcon, &tempoChip, &overlay, &playButton, &rowButton, selectButton.get(), &creditsButton };
}

void AudioTrackItem::showPlayState()
{
    playButton.setVisible (isPlaying || isHovered);
    overlay.setVisible (isPlaying || isHovered);
}

void AudioTrackItem::showArtwork()
{
    if (package == nullptr)
        return;

    // The size comes from the artwork's current width, so its bounds must be set before this runs.
    const auto size = artwork.getWidth();
    artwork.setImage (package->image.isValid() ? scaledArtwork (package->image, size) : scaledTempImg (size));
}

void AudioTrackItem::layOutPackageRow()
{
    const auto layout = AudioTrackItemLayout::forPackageRow (getWidth(), getHeight());

    artwork.setBounds (layout.artwork);
    playButton.setBounds (layout.playButton);
    overlay.setBounds (layout.artwork);
    nameLabel.setBounds (layout.nameLabel);
    tempoChip.setBounds (layout.tempoChip);
    creditsButton.setBounds (layout.creditsButton);
    selectButton->setBounds (layout.selectButton);
    selectedIcon.setBounds (layout.selectedIcon);
    selectedLabel.setBounds (layout.selectedLabel);
    rowButton.setBounds (getLocalBounds());

    std::vector<int> widths;

    for (const auto& chip : tagChips)
        widths.push_back (chip->preferredWidth);

    // While the select button is showing, chips must end at its left edge; otherwise the layout's
    // own limit holds.
    const auto clipRight = selectButton->isVisible() ? selectButton->getX() : layout.rowClipRight;
    const auto chipBounds = layout.placeChips (widths, clipRight);

    for (size_t i = 0; i < tagChips.size(); ++i)
    {
        // The loop relies on placeChips giving one entry per width, in the same order. An entry
        // without bounds hides its chip.
        tagChips[i]->setVisible (chipBounds[i].has_value());

        if (chipBounds[i].has_value())
            tagChips[i]->setBounds (*chipBounds[i]);
    }

    showArtwork();
    selectButton->setVisible (isHovered && !isSelected);
}

// Centres text and link as one block. With a width of 800, a text of 300 and a link of 60, the
// text starts at 226 and the link at 520, overlapping by 6 pixels to narrow the gap.
void AudioTrackItem::layOutFeedbackRow()
{
    const auto width = (float) getWidth();
    const auto height = (int) (float) getHeight();
    const auto textWidth = moreLabel.getFont().getStringWidthFloat (moreLabel.getText());
    // The three spaces are only measured, not shown; they give the link label spare width.
    const auto linkWidth = linkLabel.getFont().getStringWidthFloat (linkLabel.getText() + "   ");

    moreLabel.setBounds ((int) ((width - (textWidth + linkWidth)) * 0.5f + 6.0f), 0, (int) textWidth, height);
    linkLabel.setBounds (moreLabel.getRight() - 6, 0, (int) linkWidth, height);
}
