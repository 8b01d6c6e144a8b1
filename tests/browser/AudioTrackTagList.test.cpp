/*
 * Checks the tickable tag list: which rows are ticked, how clicks and keys act on them, and how
 * rows and panel are sized. The model holds one tick flag per row and reports through onChange;
 * the row components show those flags and toggle them. Tests therefore compare the flags, the
 * check boxes and the number of reports. Items must be set before the height is read, because the
 * height follows the number of rows.
 */
#include "browser/AudioTrackTagList.h"

#include "browser/AudioTrackTagListItem.h"

#include "DialogTestSupport.h"
#include "MouseDriver.h"

using namespace DialogTestSupport;
using namespace GuiTestSupport;
using Flags = std::vector<bool>;

namespace
{
class AudioTrackTagListTest : public DialogTest
{
protected:
    AudioTrackTagListTest()
    {
        list.model->onChange = [this]
        { ++changes; };
    }

    // Sets the items first, since getPreferredHeight depends on them, and the list box only
    // creates row components once it has a size to fill.
    void open (const juce::StringArray& items, juce::Point<int> screenPosition = { 40, 40 })
    {
        list.setItems (items);
        list.setBounds (screenPosition.x, screenPosition.y, 250, list.getPreferredHeight());
    }

    // The index must be that of a row on show: a list box has components only for those, and the
    // result is dereferenced unchecked.
    AudioTrackTagListItem& rowAt (int index) { return *dynamic_cast<AudioTrackTagListItem*> (list.listBox->getComponentForRowNumber (index)); }

    AudioTrackTagList list;
    int changes = 0;
};
} // namespace

TEST_F (AudioTrackTagListTest, SelectionTicksRowsWithExactlyEqualTexts)
{
    open ({ "Rock", "Pop", "Rock", "Jazz" });

    // Each selection replaces the one before. A text ticks every row equal to it, so "Rock" ticks
    // rows 0 and 2, while "rock" ticks none. Repeated or unknown texts add nothing.
    const std::pair<juce::StringArray, Flags> cases[] = {
        { { "rock" }, { false, false, false, false } },
        { { "Pop", "Pop" }, { false, true, false, false } },
        { { "Metal", "Jazz" }, { false, false, false, true } },
        { { "Rock" }, { true, false, true, false } },
        { {}, { false, false, false, false } },
    };

    for (const auto& [selection, flags] : cases)
    {
        changes = 0;
        list.setCheckedByItems (selection);
        EXPECT_EQ (list.model->tickFlags, flags) << selection.joinIntoString ("|");
        EXPECT_EQ (changes, 1) << "reported even when nothing changed";

        for (int row = 0; row < 4; ++row)
            EXPECT_EQ (rowAt (row).checkBox->getToggleState(), (bool) flags[(size_t) row]);
    }
}

TEST_F (AudioTrackTagListTest, ClickOnTheBoxOrOnTheRowTicksOnceKeyboardOnlyHighlights)
{
    open ({ "Happy", "Dreamy", "Dark" });
    ScopedOnDesktop onDesktop (list);
    MouseDriver mouse (list);

    mouse.click (*rowAt (1).checkBox, { 12, 12 });
    EXPECT_EQ (list.model->tickFlags, (Flags{ false, true, false }));
    EXPECT_EQ (changes, 1);

    // The count goes from 1 to 2, not 3: one click must not be handled by both the label and the
    // row.
    mouse.click (*rowAt (1).label, { 60, 22 });
    EXPECT_EQ (list.model->tickFlags, (Flags{ false, false, false })) << "a click on the text toggles the same flag";
    EXPECT_FALSE (rowAt (1).checkBox->getToggleState());
    EXPECT_EQ (changes, 2);

    mouse.click (rowAt (2), { 240, 5 });
    EXPECT_EQ (list.model->tickFlags, (Flags{ false, false, true }));
    EXPECT_TRUE (rowAt (2).checkBox->getToggleState());
    EXPECT_EQ (changes, 3);

    // With no row selected, the first key press goes to row 0 and the second to row 1. Ending on
    // row 1 also shows that the mouse clicks selected no row.
    list.listBox->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    list.listBox->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    EXPECT_EQ (list.listBox->getSelectedRow(), 1);
    EXPECT_EQ (list.model->tickFlags, (Flags{ false, false, true })) << "keyboard selection ticks nothing";
    EXPECT_EQ (changes, 3);

    // Probe positions add up the layout: 1 pixel of side border, 6 above the rows, 44 per row, and
    // the box at (12, 10) in its row. Row 2 thus starts at 6 + 88 = 94 and its box at 104.
    const auto image = snapshot (list, "ticked-and-highlighted");
    EXPECT_TRUE (pixelIs (image, 200, 6 + 44 + 30, ColorProperties::deepBlue700)) << "highlighted row";
    EXPECT_TRUE (pixelIs (image, 200, 6 + 30, ColorProperties::deepBlue900));
    EXPECT_GT (brightestChannelIn (image, { 1 + 12 + 11, 6 + 88 + 10 + 12, 3, 3 }), 220) << "the tick of the ticked box";
    EXPECT_TRUE (pixelIs (image, 1 + 12 + 7, 6 + 88 + 10 + 7, ColorProperties::electricBlue)) << "the ticked box is filled";
    EXPECT_TRUE (pixelIs (image, 1 + 12 + 7, 6 + 10 + 7, ColorProperties::deepBlue900)) << "an unticked box is not";
}

TEST_F (AudioTrackTagListTest, RowGeometry)
{
    open ({ "Happy" });
    auto& row = rowAt (0);

    // The row is 248 wide because the 250 wide panel keeps 1 pixel on each side. The 24 pixel box
    // is centred in the height: (44 - 24) / 2 = 10.
    EXPECT_EQ (row.getBounds(), juce::Rectangle<int> (0, 0, 248, 44));
    EXPECT_EQ (row.checkBox->getBounds(), juce::Rectangle<int> (12, 10, 24, 24));
    EXPECT_EQ (row.label->getBounds(), juce::Rectangle<int> (48, 0, 223, 44)) << "the label is as wide as the row less the box";
    EXPECT_EQ (list.listBox->getBounds(), juce::Rectangle<int> (1, 6, 248, 44));
}

TEST_F (AudioTrackTagListTest, PanelHeightFollowsTheRowsUpToItsLimit)
{
    // The height is 44 per row plus 12, at most 350: seven rows give 308 + 12 = 320, while eight
    // would need 364 and are cut to 350. The 30 rows come last because the scroll bar check below
    // relies on them.
    const std::pair<int, int> cases[] = { { 0, 12 }, { 1, 56 }, { 7, 320 }, { 8, 350 }, { 30, 350 } };

    for (const auto& [rows, height] : cases)
    {
        juce::StringArray items;

        for (int i = 0; i < rows; ++i)
            items.add ("Item " + juce::String (i));

        open (items);
        EXPECT_EQ (list.getHeight(), height) << rows << " rows";
    }

    EXPECT_TRUE (list.listBox->getVerticalScrollBar().isVisible()) << "more rows scroll";
    EXPECT_FALSE (list.listBox->getHorizontalScrollBar().isVisible());
    open ({});
    snapshot (list, "empty");
}

TEST_F (AudioTrackTagListTest, RowPastTheTextsIsBlankAndInert)
{
    open ({ "Happy", "Dreamy" });
    // Builds a row by hand for index 5 while the model has two texts, then calls both click paths
    // directly. Neither may touch the flags or report a change.
    AudioTrackTagListItem row (*list.model, 5);
    row.setSize (248, 44);

    EXPECT_EQ (row.label->getText(), "");
    EXPECT_FALSE (row.checkBox->getToggleState());

    row.mouseUp (mouseEventAt (row, { 100.0f, 20.0f }));
    row.buttonClicked (row.checkBox.get());
    EXPECT_EQ (changes, 0);
    EXPECT_EQ (list.model->tickFlags, (Flags{ false, false }));
}
