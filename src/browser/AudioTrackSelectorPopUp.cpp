/*
 * Runs the browser in which the user searches, filters, pre-listens to and chooses a Sound
 * Universe. The search text and the filter buttons are gathered into a PackageFilter, which yields
 * displayedPackages; the list model points at that vector. Rows report back through the delegate
 * methods, which keep the playing and focused package in the model and call the owner's callbacks.
 * One tag list serves the filter buttons and is refilled for the one in use. After a filter
 * changes, updateDisplayedPackageList() has to run, because the list shows the vector as it was
 * last made.
 */
#include "browser/AudioTrackSelectorPopUp.h"

#include "assets/AssetManager.h"
#include "browser/AudioTrackItem.h"
#include "browser/DisplayedPackageList.h"
#include "browser/FilterAvailability.h"
#include "browser/FilterRowLayout.h"
#include "engine/AudioKernel.h"
#include "services/UserData.h"
#include "tables/StringHelper.h"
#include "ui/ColorProperties.h"
#include "ui/DesignProperties.h"
#include "ui/ResourceIcon.h"

#include <algorithm>

namespace
{
using FontType = DesignProperties::FontType;

constexpr int rowHeight = 88;
constexpr int tagListWidth = 250;

// A category flattened out of the map for sorting. The key is kept beside the title so that the
// collection can be looked up again afterwards.
struct OrderedItem
{
    int order;
    std::string key;
    std::string title;
    juce::Colour colour;
};

/** The categories by ascending id; categories with equal ids have no defined order. */
std::vector<OrderedItem> orderedCategories (const std::map<std::string, TagCollection>& collections)
{
    std::vector<OrderedItem> items;

    // A category without a name is titled by its key.
    for (const auto& [key, collection] : collections)
        items.push_back ({ collection.id, key, collection.name.empty() ? key : collection.name, collection.colour });

    std::sort (items.begin(), items.end(), [] (const OrderedItem& a, const OrderedItem& b)
        { return a.order < b.order; });
    return items;
}

// Modifiers must match exactly, so Shift+Return is not Return. The text character 0 matches
// whatever character the key press carries.
bool keyIs (const juce::KeyPress& key, int keyCode, juce::ModifierKeys modifiers = {})
{
    // operator== folds the case of key codes below 256: X11 reports Ctrl+K as 'k'.
    return key == juce::KeyPress (keyCode, modifiers, 0);
}
} // namespace

// The assets and the user are dereferenced during construction and must not be null. The kernel
// may be null: the play position then reads 0 and no pre-listen counts as playing.
AudioTrackSelectorPopUp::AudioTrackSelectorPopUp (AudioKernel* kernel, AssetManager* assets, UserData* user)
    : PopUpBase ("Select a Sound Universe")
    , closeButton (std::make_unique<juce::TextButton>())
    , searchEditor (std::make_unique<juce::TextEditor>())
    , eraseSearchButton (std::make_unique<juce::DrawableButton> (juce::String(), juce::DrawableButton::ImageFitted))
    , listBox (std::make_unique<juce::ListBox>())
    , tagList (std::make_unique<AudioTrackTagList>())
    , packages (assets->packages)
    , currentPackage (assets->currentPackage)
    , moreRowPackage (nlohmann::json())
    , tagCollections (assets->tagCollections)
    , listModel (std::make_unique<AudioTrackListModel> (this, assets->currentPackage, user, listBox.get()))
    , brands (assets->brands)
    , audioKernel (kernel)
    , tempoRanges (TempoRanges::standard())
    , userData (user)
{
    // Comes first because the visibility settings and the first list below read the buttons and
    // the selections restored into them.
    buildTagButtons();

    addAndMakeVisible (*closeButton);
    addAndMakeVisible (*eraseSearchButton);
    addAndMakeVisible (creditsOverlay);
    addAndMakeVisible (*searchEditor);
    addAndMakeVisible (*listBox);
    // Stays hidden until a filter button is clicked.
    addChildComponent (*tagList);

    for (auto& button : tagButtons)
        addAndMakeVisible (*button);

    addAndMakeVisible (closeIcon);
    listBox->getViewport()->setScrollBarsShown (true, true);
    // Below the last row, and the scroll bars, in the palette rather than the framework's colours.
    listBox->setColour (juce::ListBox::backgroundColourId, ColorProperties::deepBlue900);
    listBox->getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, ColorProperties::grey);
    listBox->getHorizontalScrollBar().setColour (juce::ScrollBar::thumbColourId, ColorProperties::grey);

    // The icon lies over the close button and must let clicks through to it.
    closeIcon.setInterceptsMouseClicks (false, false);
    closeIcon.setImage (ResourceIcon::getImage ("cross_png"));
    setUpSearch();

    // A focused button would take Return for itself: the browser's keys stay with the browser.
    closeButton->setWantsKeyboardFocus (false);
    eraseSearchButton->setWantsKeyboardFocus (false);
    closeButton->onClick = [this]
    { closeEnclosingBox(); };

    titleLabel->setFont (DesignProperties::getFont (FontType::Headline));
    titleLabel->setJustificationType (juce::Justification::centred);

    addAndMakeVisible (resultLabel);
    resultLabel.setFont (DesignProperties::getFont (FontType::Subtitle));
    resultLabel.setColour (juce::Label::textColourId, ColorProperties::grey);
    resultLabel.setJustificationType (juce::Justification::left);

    creditsOverlay.setVisible (false);

    // Hidden filters never filter, so they are hidden before the first list is made.
    brandButton->setVisible (brands.size() >= 2);

    // Hidden at first even for a super-user, so a remembered status selection has no effect until
    // Ctrl+K shows the button.
    if (statusButton != nullptr)
        statusButton->setVisible (false);

    // Runs before the list box gets its model, so the model already points at a filled list when
    // setModel() asks for the number of rows.
    updateDisplayedPackageList();

    listBox->setModel (listModel.get());
    listBox->setRowHeight (rowHeight);
    listBox->getViewport()->setSingleStepSizes (listScrollStep, listScrollStep);

    configureTagButtons();

    showCurrentPackage();
    // Lets mouseDown() hear clicks on other components too, which is how a click elsewhere closes
    // the tag list. The destructor has to undo it.
    juce::Desktop::getInstance().addGlobalMouseListener (this);

    // The keys are handled in keyPressed() of the browser, so the list box must not take the focus
    // and handle the arrows itself.
    listBox->setWantsKeyboardFocus (false);
    setWantsKeyboardFocus (true);
}

AudioTrackSelectorPopUp::~AudioTrackSelectorPopUp()
{
    juce::Desktop::getInstance().removeGlobalMouseListener (this);
    // Both look-and-feels are members of the browser; the components let go of them before the
    // members are destroyed.
    searchEditor->setLookAndFeel (nullptr);
    eraseSearchButton->setLookAndFeel (nullptr);

    // The rows report to this browser through the model: they go before it.
    listBox.reset();
}

//==============================================================================
void AudioTrackSelectorPopUp::mouseDown (const juce::MouseEvent& e)
{
    // The event may come from any component, so its position is converted before it is compared
    // with the bounds of the children.
    const auto position = e.getEventRelativeTo (this).getPosition();

    // Filter buttons are left to onTagButtonClicked(). If the list were hidden here on mouse down,
    // the click that follows would find it hidden and open it again instead of closing it.
    const auto onFilterButton = std::any_of (tagButtons.begin(), tagButtons.end(), [position] (const auto& button)
        { return button->getBounds().contains (position); });

    if (!onFilterButton && !tagList->getBounds().contains (position))
        tagList->setVisible (false);
}

void AudioTrackSelectorPopUp::paint (juce::Graphics& g)
{
    g.setColour (ColorProperties::itemColor.withAlpha ((juce::uint8) 0xe6));
    g.fillRoundedRectangle (0.5f, 0.5f, (float) getWidth() - 1.0f, (float) getHeight() - 1.0f, 8.0f);
}

bool AudioTrackSelectorPopUp::keyPressed (const juce::KeyPress& key)
{
    if (keyIs (key, 'u', juce::ModifierKeys::commandModifier))
    {
        closeEnclosingBox();
        return true;
    }

    // Return and Space act on the focused package, or on the project's own while nothing is
    // focused.
    auto* focused = listModel->focusedPackage != nullptr ? listModel->focusedPackage : currentPackage;

    if (keyIs (key, juce::KeyPress::returnKey))
    {
        onPackageSelected (focused);
        return true;
    }

    if (keyIs (key, juce::KeyPress::downKey) || keyIs (key, juce::KeyPress::upKey))
    {
        // With nothing selected getSelectedRow() is -1, so Down picks row 0. The focus follows
        // through the model's selectedRowsChanged().
        const auto step = keyIs (key, juce::KeyPress::downKey) ? 1 : -1;
        listBox->selectRow (listBox->getSelectedRow() + step);
        return true;
    }

    if (keyIs (key, juce::KeyPress::spaceKey))
    {
        togglePreListen (focused);
        return true;
    }

    if (keyIs (key, 'k', juce::ModifierKeys::ctrlModifier))
    {
        // Does nothing for a user without a status button, yet the key still counts as handled.
        toggleStatusButton();
        return true;
    }

    return false;
}

void AudioTrackSelectorPopUp::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();

    closeButton->setBounds (w - 56, 16, 40, 40);
    closeIcon.setBounds (w - 48, 24, 24, 24);
    titleLabel->setBounds (0, 40, w, 40);

    const auto searchWidth = (int) (w * 0.5);
    searchEditor->setBounds ((w - searchWidth) / 2, titleLabel->getBottom() + 20, searchWidth, 44);
    // Sits inside the right end of the field and is centred on it: 7 pixels above, 30 for the
    // button and 7 below make up the 44.
    eraseSearchButton->setBounds (searchEditor->getRight() - 40, titleLabel->getBottom() + 27, 30, 30);

    // Hidden buttons take no place in the row. Both vectors are filled in step, so bounds[i]
    // belongs to visible[i].
    std::vector<AudioTrackTagButton*> visible;
    std::vector<int> widths;

    for (auto& button : tagButtons)
    {
        if (button->isVisible())
        {
            visible.push_back (button.get());
            widths.push_back (button.get() == statusButton ? 84 : 120);
        }
    }

    const auto rowTop = searchEditor->getBottom() + 12;
    const auto bounds = FilterRowLayout::place (widths, w, rowTop);

    for (size_t i = 0; i < visible.size(); ++i)
        visible[i]->setBounds (bounds[i]);

    resultLabel.setBounds (w - 120, rowTop, 100, 44);

    // The list starts below the filter buttons, however many rows they need, and its height stops
    // at 0 when the browser is too low.
    const auto listTop = FilterRowLayout::bottomOf (bounds, rowTop + FilterRowLayout::buttonHeight) + 12;
    listBox->setBounds (0, listTop, w, juce::jmax (0, h - listTop));
    listBox->getViewport()->setSingleStepSizes (listScrollStep, listScrollStep);

    creditsOverlay.setBounds (0, 0, w, h);
}

void AudioTrackSelectorPopUp::textEditorTextChanged (juce::TextEditor&)
{
    updateDisplayedPackageList();
    resized();
}

//==============================================================================
void AudioTrackSelectorPopUp::onPackageSelected (Package* package)
{
    // The feedback row holds no Sound Universe; a second choice would reach a closing host.
    if (package == &moreRowPackage || hasChosen)
        return;

    // Set before the callback, so a second choice arriving while the callback runs is already
    // turned away.
    hasChosen = true;
    currentPackage = package;
    packageSelectedCallback (package);
}

void AudioTrackSelectorPopUp::onPackagePlayed (Package* package)
{
    // After a choice the host has stopped the pre-listen and is closing the browser: the row's
    // play request that follows the choice must not start it again.
    if (package == nullptr || package == &moreRowPackage || hasChosen)
        return;

    listModel->playingPackage = package;
    packagePlayedCallback (package);
}

// Changes only rows that have a component. The model's playingPackage stays, and a row scrolled
// into view later takes its state from that.
void AudioTrackSelectorPopUp::clearAllPlaying (AudioTrackItem* playingRow)
{
    forEachRow ([playingRow] (int, AudioTrackItem& row)
        {
            if (&row != playingRow)
                row.setIsPlaying (false); });
}

void AudioTrackSelectorPopUp::selectFocused (AudioTrackItem* focusedRow)
{
    // Recorded before the rows are visited, so a row refreshed by the selection below already
    // compares itself with the new focus.
    listModel->focusedPackage = focusedRow->package;

    forEachRow ([this, focusedRow] (int index, AudioTrackItem& row)
        {
            // A changed selection calls back into this method through the model. The nested call
            // finds the row already selected, and that ends the recursion.
            if (&row == focusedRow)
                listBox->selectRow (index);
            else
                row.setIsFocused (false); });
}

void AudioTrackSelectorPopUp::onCreditsButtonClicked (Package* package)
{
    if (package == nullptr)
        return;

    creditsOverlay.showCredits (StringHelper::fromUtf8 (package->name), rightsHolder, StringHelper::fromUtf8 (package->isrc));
}

float AudioTrackSelectorPopUp::getPreviewPlayRatioPosition()
{
    if (audioKernel == nullptr)
        return 0.0f;

    // Falls back to the score slot while the preview slot is not playing. A position of 12000 in a
    // song of length 48000 gives 0.25.
    const auto slot = audioKernel->isPlaying (AudioKernel::Slot::preview) ? AudioKernel::Slot::preview : AudioKernel::Slot::score;
    const auto* song = audioKernel->getSong (slot);

    // A song of length 0 would mean a division by zero.
    if (song == nullptr || song->getLength() == 0)
        return 0.0f;

    return (float) audioKernel->getPosition (slot) / (float) song->getLength();
}

bool AudioTrackSelectorPopUp::getPreviewIsPlaying()
{
    return audioKernel != nullptr && audioKernel->isPlaying (AudioKernel::Slot::preview);
}

//==============================================================================
std::vector<Package*> AudioTrackSelectorPopUp::filterPackageList (const PackageFilter& filter) const
{
    if (packages == nullptr)
        return {};

    return filter.apply (*packages, tempoRanges);
}

void AudioTrackSelectorPopUp::updateDisplayedPackageList()
{
    // Replaces the contents of the same member vector, so the model's pointer to it stays valid,
    // but the list box must be told of the new rows, which keepFocusListed() does.
    displayedPackages = DisplayedPackageList::make (packages, gatherFilter(), tempoRanges, moreRowPackage);
    // The feedback entry is not a result: 13 entries are counted as 12.
    resultLabel.setText (DisplayedPackageList::resultCountText (displayedPackages.size() - 1), juce::dontSendNotification);
    keepFocusListed();
}

// Reads the current state of the search field and the buttons. The button passed as except is
// treated as if nothing were selected in it.
PackageFilter AudioTrackSelectorPopUp::gatherFilter (const AudioTrackTagButton* except) const
{
    PackageFilter filter;
    filter.searchText = searchEditor->getText().trim();

    for (const auto& button : tagButtons)
    {
        // A hidden button counts as empty although it keeps its selection, which applies again
        // once the button shows. Each category adds an entry, empty or not.
        const auto selection = button.get() != except && button->isVisible() ? button->selectedItems : juce::StringArray();

        if (button.get() == tempoButton)
            filter.tempoSelection = selection;
        else if (button.get() == brandButton)
            filter.brandSelection = selection;
        else if (button.get() == statusButton)
            filter.statusSelection = selection;
        else
            filter.tagSelections.push_back (selection);
    }

    return filter;
}

void AudioTrackSelectorPopUp::displayTagListItems (AudioTrackTagButton* button)
{
    // Has to come first: it settles shownItems, which fill the list, and the ticks are then set on
    // those items.
    button->filterItems (availableItems (button));
    tagList->setItems (button->shownItems);
    // The list is shared, so its handler is replaced each time to report to the button now in use.
    tagList->model->onChange = [this, button]
    { onTagListChanged (button); };
    tagList->setCheckedByItems (button->selectedItems);

    button->applySelection();
    button->updateTitle (button->selectedItems);

    // Kept inside the browser, so that every row of the list can be reached.
    const auto top = button->getBottom() + 6;
    // In a browser 1000 wide, a button at 850 gets its list at 750, where the 250 pixels still
    // fit.
    const auto x = juce::jlimit (0, juce::jmax (0, getWidth() - tagListWidth), button->getX());
    const auto height = juce::jmin (tagList->getPreferredHeight(), juce::jmax (12, getHeight() - top - 8));
    tagList->setBounds (x, top, tagListWidth, height);
    tagList->setVisible (true);
    tagList->toFront (false);
}

// The strings come in the set's own order, which is unspecified.
juce::StringArray AudioTrackSelectorPopUp::unorderedSetToStringArray (const std::unordered_set<std::string>& set)
{
    juce::StringArray strings;

    for (const auto& text : set)
        strings.add (StringHelper::fromUtf8 (text));

    return strings;
}

//==============================================================================
void AudioTrackSelectorPopUp::setUpSearch()
{
    // setImages() copies the drawable, so a local one is enough.
    juce::DrawableImage cross;
    cross.setImage (ResourceIcon::getImage ("cross_png"));
    eraseSearchButton->setImages (&cross);
    eraseSearchButton->setLookAndFeel (&eraseButtonLookAndFeel);
    eraseSearchButton->setInterceptsMouseClicks (true, false);
    // The search field was added after this button and would cover it. The argument false keeps
    // the keyboard focus where it is.
    eraseSearchButton->toFront (false);
    eraseSearchButton->setColour (juce::DrawableButton::backgroundColourId, juce::Colours::transparentBlack);
    eraseSearchButton->onClick = [this]
    {
        // The text is set without notifying the listener, so the list has to be updated
        // explicitly.
        searchEditor->setText ({}, false);
        updateDisplayedPackageList();
    };

    searchEditor->setTextToShowWhenEmpty ("Search...", ColorProperties::subTitleTextColor);
    searchEditor->setMultiLine (false);
    searchEditor->setJustification (juce::Justification::verticallyCentred);
    searchEditor->addListener (this);
    searchEditor->setLookAndFeel (&searchLookAndFeel);
    searchEditor->setIndents (40, 0);
    searchEditor->setColour (juce::TextEditor::textColourId, ColorProperties::grey);
    // The framework's default face on Linux is not the design's: the field uses the body face.
    searchEditor->setFont (DesignProperties::getFont (FontType::Body));
}

void AudioTrackSelectorPopUp::showCurrentPackage()
{
    const auto found = std::find (displayedPackages.begin(), displayedPackages.end(), currentPackage);

    // A package that the restored filters leave out is neither selected nor focused.
    if (currentPackage == nullptr || found == displayedPackages.end())
        return;

    // The list has no size yet: the row ends up at the top of the view, or the list at its end.
    const auto row = (int) std::distance (displayedPackages.begin(), found);
    listBox->scrollToEnsureRowIsOnscreen (row - 1);
    listBox->selectRow (row);

    // No row is on screen yet, so the selection cannot focus one itself.
    listModel->focusedPackage = currentPackage;
}

// The order of creation is the order in the filter row: tempo, the categories, brand, status. The
// status button exists only for a super-user, and its null pointer is how other methods recognise
// everyone else.
void AudioTrackSelectorPopUp::buildTagButtons()
{
    tempoButton = addTagButton ("BPM", tempoRanges.getLabels(), ColorProperties::deepBlue700);

    if (tagCollections != nullptr)
    {
        for (const auto& category : orderedCategories (*tagCollections))
        {
            const auto& tags = tagCollections->at (category.key).tags;
            // Passing the tags through a set drops duplicates, so a tag listed twice becomes one
            // item.
            const auto items = unorderedSetToStringArray (std::unordered_set<std::string> (tags.begin(), tags.end()));
            addTagButton (AudioTrackTagButton::capitaliseWords (StringHelper::fromUtf8 (category.title)), items, category.colour);
        }
    }

    brandButton = addTagButton ("Brand", unorderedSetToStringArray (brands), ColorProperties::deepBlue700);
    // Restores the remembered brands. With fewer than two brands the button is hidden and this
    // selection does not filter.
    brandButton->selectedItems = userData->brandFilter;
    brandButton->applySelection();

    if (userData->isSuperUser)
    {
        statusButton = addTagButton ("Status", { PackageFilter::enabledStatus, PackageFilter::disabledStatus }, ColorProperties::deepBlue700);
        statusButton->selectedItems = userData->statusFilter;
        statusButton->applySelection();
    }
}

// The returned pointer stays valid while more buttons are added, because the vector moves only the
// owning pointers and not the buttons.
AudioTrackTagButton* AudioTrackSelectorPopUp::addTagButton (const juce::String& title, const juce::StringArray& items, juce::Colour colour)
{
    tagButtons.push_back (std::make_unique<AudioTrackTagButton> (title, items, colour));
    return tagButtons.back().get();
}

void AudioTrackSelectorPopUp::configureTagButtons()
{
    for (auto& button : tagButtons)
    {
        // The handlers capture this plain pointer by value, so they do not depend on the loop
        // variable.
        auto* b = button.get();
        b->onClick = [this, b]
        { onTagButtonClicked (b); };
        b->onChange = [this, b]
        { onTagButtonCleared (b); };
    }
}

void AudioTrackSelectorPopUp::onTagButtonClicked (AudioTrackTagButton* button)
{
    // A second click on the same button closes an open list. If the list was closed meanwhile, it
    // goes on and is refilled, since other filters may have changed.
    if (currentTagButton == button)
    {
        const auto wasVisible = tagList->isVisible();
        tagList->setVisible (!wasVisible);

        if (wasVisible)
            return;
    }

    currentTagButton = button;
    displayTagListItems (button);
}

void AudioTrackSelectorPopUp::onTagButtonCleared (AudioTrackTagButton* button)
{
    // The open list shows this button's items, so its ticks must follow the cleared selection.
    if (currentTagButton == button)
        tagList->setCheckedByItems (button->selectedItems);

    updateDisplayedPackageList();
    rememberSelections();

    // One filter less can make more items available in the others, so the current button's list is
    // worked out again, and shown.
    if (currentTagButton != nullptr)
        displayTagListItems (currentTagButton);
}

void AudioTrackSelectorPopUp::onTagListChanged (AudioTrackTagButton* button)
{
    // The selection is rebuilt from the ticks; tickFlags and items run in parallel by index. The
    // items offered need no refresh, because a button's own selection does not narrow them.
    button->selectedItems.clear();

    for (int i = 0; i < tagList->model->items.size(); ++i)
        if (tagList->model->tickFlags[(size_t) i])
            button->selectedItems.add (tagList->model->items[i]);

    button->applySelection();
    button->updateTitle (button->selectedItems);
    updateDisplayedPackageList();
    rememberSelections();
}

void AudioTrackSelectorPopUp::rememberSelections()
{
    // Only a super-user's selections outlive the browser.
    if (statusButton == nullptr)
        return;

    // Written at each change of a selection, so nothing has to be saved when the browser closes.
    userData->brandFilter = brandButton->selectedItems;
    userData->statusFilter = statusButton->selectedItems;
}

void AudioTrackSelectorPopUp::toggleStatusButton()
{
    if (statusButton == nullptr)
        return;

    statusButton->setVisible (!statusButton->isVisible());

    // The tag list must not stay open for a button that is no longer there; a list belonging to
    // another button is left alone.
    if (!statusButton->isVisible() && currentTagButton == statusButton)
        tagList->setVisible (false);

    // Its selection filters exactly while it shows.
    updateDisplayedPackageList();
    // The filter row has gained or lost a button, which can also move the top of the list.
    resized();
}

void AudioTrackSelectorPopUp::closeEnclosingBox()
{
    // Without an enclosing call-out box there is nothing to close.
    if (auto* box = findParentComponentOfClass<juce::CallOutBox>())
        box->exitModalState (0);
}

void AudioTrackSelectorPopUp::togglePreListen (Package* package)
{
    if (package == nullptr || package == &moreRowPackage)
        return;

    // Works through the package's row component, so a package whose row is out of view is not
    // toggled.
    forEachRow ([this, package] (int, AudioTrackItem& row)
        {
            if (row.package != package)
                return;

            onPackagePlayed (package);

            // Still the state before the toggle: when this row is about to start, the others are
            // cleared first, then its own flag is flipped.
            if (!row.isPlaying)
                clearAllPlaying (&row);

            row.setIsPlaying (!row.isPlaying); });
}

void AudioTrackSelectorPopUp::keepFocusListed()
{
    // Remembered before updateContent(), which refreshes rows that read the model's focusedPackage
    // and may report a focus of their own.
    auto* focused = listModel->focusedPackage;
    const auto found = std::find (displayedPackages.begin(), displayedPackages.end(), focused);
    const auto listed = focused != nullptr && found != displayedPackages.end();

    // A package filtered out of the list loses the focus, so Return and Space do not act on
    // something the user cannot see.
    if (!listed)
        listModel->focusedPackage = nullptr;

    listModel->displayedPackages = &displayedPackages;
    listBox->updateContent();

    // The same package may now stand at another index, say 2 instead of 5, so the row is selected
    // anew. The argument true keeps the list from scrolling while the user types.
    if (listed)
        listBox->selectRow ((int) std::distance (displayedPackages.begin(), found), true);
    else
        listBox->deselectAllRows();
}

juce::StringArray AudioTrackSelectorPopUp::availableItems (AudioTrackTagButton* button)
{
    // No availability is worked out for these two; filterItems() receives an empty array.
    if (button == brandButton || button == statusButton)
        return {};

    // The button's own selection is left out. Otherwise ticking one tag would leave only the tags
    // of packages that carry it, and no alternative could be added.
    const auto remaining = filterPackageList (gatherFilter (button));

    if (button == tempoButton)
        return FilterAvailability::tempoLabels (remaining, tempoRanges);

    return FilterAvailability::tagItems (remaining, button->allItems);
}

// Calls the function with the list index and the row. Rows outside the view have no component and
// are skipped, so lasting state belongs in the model.
void AudioTrackSelectorPopUp::forEachRow (const std::function<void (int, AudioTrackItem&)>& function)
{
    for (int index = 0; index < listModel->getNumRows(); ++index)
        if (auto* row = dynamic_cast<AudioTrackItem*> (listBox->getComponentForRowNumber (index)))
            function (index, *row);
}
