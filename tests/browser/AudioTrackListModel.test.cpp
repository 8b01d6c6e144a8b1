/*
 * Runs the list model against a real list box and real row components, and compares what the rows
 * hold and paint with what the model was told. The state under test belongs to the model: pointers
 * to the playing and the focused package, and the list of displayed packages. A row receives it
 * when the list box refreshes its content, so the tests change the model first, call
 * updateContent() and then look at the rows. Calls that reach the delegate are recorded, and
 * takeCalls() is used to drop those made during the setup.
 */
#include "browser/AudioTrackListModel.h"

#include "BrowserTestSupport.h"

using namespace DialogTestSupport;
using namespace GuiTestSupport;
using Calls = std::vector<std::string>;

namespace
{
/** A package picture: a diagonal gradient with a ring, so the artwork square is easy to see. */
juce::Image pictureIn (juce::Colour colour)
{
    return paintImage (400, 400, [colour] (juce::Graphics& g)
        {
        g.setGradientFill (juce::ColourGradient (colour, 0.0f, 0.0f, colour.darker (0.8f), 400.0f, 400.0f, false));
        g.fillAll();
        g.setColour (colour.brighter (0.6f));
        g.drawEllipse (100.0f, 100.0f, 200.0f, 200.0f, 24.0f); });
}

// Six rows over a list box: five packages and the feedback row at the end. The model is given
// package 0 as the selected one, which is why row 0 shows as selected throughout.
class AudioTrackListModelTest : public BrowserRowTest
{
protected:
    AudioTrackListModelTest()
        : BrowserRowTest ({
              { "Corvane Pulse", 120, "Corvane", true, "Pop Rock;Happy;Trailer" },
              { "Aurora Drift", 89, "Acme", true, "Ambient;Dreamy" },
              { "Dark Ambient Pads", 139, "Acme", false, "Ambient;Dark;Podcast;Lo-Fi" },
              { "Hip Hop Morning", 95, "Acme", true, "Hip Hop;Happy;rock" },
              { "No Picture", 140, "Acme", true, "Pop" },
          })
    {
        // The fifth package is left without an image on purpose, so one row has to be drawn with
        // no picture.
        catalogue.packages[0].image = pictureIn (ColorProperties::mdColorPink);
        catalogue.packages[1].image = pictureIn (ColorProperties::mdColorAqua);
        catalogue.packages[2].image = pictureIn (ColorProperties::mdColorMustard);
        catalogue.packages[3].image = pictureIn (ColorProperties::mdColorGreen);

        // The list holds pointers into the catalogue, so the packages must stay where they are for
        // as long as the model shows them.
        for (auto& package : catalogue.packages)
            displayed.push_back (&package);

        displayed.push_back (&feedbackRow);
        model.displayedPackages = &displayed;
        listBox.setModel (&model);
        listBox.setRowHeight (88);
        // Six rows of 88 pixels fit exactly. Each row therefore has a component, which rowAt()
        // needs because it dereferences the result without a check.
        listBox.setBounds (0, 0, 960, 88 * 6);
        listBox.setVisible (true);
        listBox.updateContent();
    }

    // Members are destroyed in reverse order, so the model goes before the list box. Detaching it
    // here keeps the list box from holding a pointer to a dead model.
    ~AudioTrackListModelTest() override { listBox.setModel (nullptr); }

    AudioTrackItem& rowAt (int index) { return *dynamic_cast<AudioTrackItem*> (listBox.getComponentForRowNumber (index)); }

    Package& package (int index) { return catalogue.packages[(size_t) index]; }

    Package feedbackRow{ nlohmann::json{} };
    std::vector<Package*> displayed;
    juce::ListBox listBox;
    AudioTrackListModel model{ &delegate, &catalogue.packages[0], &user, &listBox, [this]
        { return now; } };
};
} // namespace

TEST_F (AudioTrackListModelTest, RowsShowEveryState)
{
    model.playingPackage = &package (1);
    model.focusedPackage = &package (2);
    listBox.updateContent();
    delegate.takeCalls();

    // The timer callback is called by hand, so the row picks up the ratio of 0.25 without the test
    // having to wait for a real timer.
    delegate.ratio = 0.25f;
    rowAt (1).timerCallback();
    rowAt (3).mouseEnter (mouseEventAt (rowAt (3).rowButton, { 300.0f, 40.0f }));
    rowAt (5).mouseEnter (mouseEventAt (rowAt (5).linkLabel, { 5.0f, 40.0f }));

    const auto image = snapshot (listBox, "rows");

    // Grounds at an empty spot of each row: selected, playing, focused, hovered, plain, feedback.
    const juce::Colour grounds[] = { ColorProperties::electricBlue, ColorProperties::deepBlue700, ColorProperties::deepBlue700, ColorProperties::deepBlue900, ColorProperties::deepBlue700, ColorProperties::deepBlue900 };

    // The sample point lies 82 pixels down each 88-pixel row, close to the bottom edge and clear
    // of the texts and buttons.
    for (int row = 0; row < 6; ++row)
        EXPECT_TRUE (pixelIs (image, 640, row * 88 + 82, grounds[row])) << "row " << row;

    EXPECT_GT (image.getPixelAt (640, 88).getBrightness(), image.getPixelAt (640, 89).getBrightness()) << "a line parts the rows";
    EXPECT_TRUE (pixelIs (image, 1, 2 * 88 + 44, ColorProperties::white)) << "the focused row is framed";
    EXPECT_TRUE (pixelIs (image, 1, 3 * 88 + 44, ColorProperties::deepBlue900)) << "the others are not";

    // The selected row outlines its mark where the select button would be.
    const auto& selected = rowAt (0);
    EXPECT_TRUE (selected.selectedLabel.isVisible());
    EXPECT_TRUE (selected.selectedIcon.isVisible());
    EXPECT_GT (brightestChannelIn (image, { selected.selectButton->getX(), 44, 2, 2 }), 240);

    // The playing row's ring: a quarter from the top clockwise round the artwork's centre (52, 132).
    const auto ringRadius = 0.35f * 72.0f - 2.0f;
    const auto onRing = [&] (float angle)
    { return juce::Point<float> (52.0f + ringRadius * std::sin (angle), 132.0f - ringRadius * std::cos (angle)).toInt(); };
    // A ratio of 0.25 draws the arc from 0 to pi / 2. The angle pi / 4 is the middle of that arc,
    // far from its ends, while 1.25 pi lies well inside the part that is still empty.
    const auto drawn = onRing (juce::MathConstants<float>::pi / 4.0f);
    const auto notDrawn = onRing (juce::MathConstants<float>::pi * 1.25f);
    EXPECT_TRUE (pixelIs (image, drawn.x, drawn.y, ColorProperties::white, 40));
    EXPECT_LT (brightestChannelIn (image, { notDrawn.x, notDrawn.y, 1, 1 }), 200);

    // Hovered row: veil and picture over the artwork, select button shown.
    EXPECT_TRUE (rowAt (3).selectButton->isVisible());
    EXPECT_TRUE (rowAt (3).playButton.isVisible());
    EXPECT_FALSE (rowAt (4).playButton.isVisible());

    // The feedback row: its line and link only.
    EXPECT_TRUE (rowAt (5).moreLabel.isVisible());
    EXPECT_FALSE (rowAt (5).nameLabel.isVisible());
    EXPECT_FALSE (rowAt (5).artwork.isVisible());
}

TEST_F (AudioTrackListModelTest, ReusedRowTakesItsWholeStateFromTheModel)
{
    model.playingPackage = &package (1);
    model.focusedPackage = &package (2);

    struct Case
    {
        int row;
        bool selected, playing, focused, bottom;
        size_t chips;
        Calls calls;
    };

    // One component goes through these rows in turn, so each case also has to undo the one before:
    // the feedback row follows the playing row and must lose its play button, chips and name. Row
    // 6 is past the six entries, so its expectations repeat those of row 4.
    const Case cases[] = {
        { 1, false, true, false, false, 2, { "clearAllPlaying:Aurora Drift" } },
        { 5, false, false, false, true, 0, {} },
        { 0, true, false, false, false, 3, {} },
        { 2, false, false, true, false, 4, { "selectFocused:Dark Ambient Pads" } },
        { 4, false, false, false, false, 1, {} },
        { 6, false, false, false, false, 1, {} },
    };

    // Passing no existing component makes the model create one. The caller owns it, hence the
    // unique_ptr below.
    auto* component = model.refreshComponentForRow (3, false, nullptr);
    std::unique_ptr<AudioTrackItem> row (dynamic_cast<AudioTrackItem*> (component));
    ASSERT_NE (row, nullptr);
    row->setSize (960, 88);
    delegate.takeCalls();

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("row " + std::to_string (c.row));
        // Getting the same pointer back means the row was updated in place. By the list box
        // contract a model that returns another component has deleted the old one, which the
        // unique_ptr would then delete again.
        EXPECT_EQ (model.refreshComponentForRow (c.row, false, row.get()), row.get());

        EXPECT_EQ (row->isSelected, c.selected);
        EXPECT_EQ (row->selectedLabel.isVisible(), c.selected);
        EXPECT_EQ (row->isPlaying, c.playing);
        EXPECT_EQ (row->playButton.isVisible(), c.playing);
        EXPECT_EQ (row->overlay.isPlaying, c.playing);
        EXPECT_EQ (row->isFocused, c.focused);
        EXPECT_EQ (row->isBottomElement, c.bottom);
        EXPECT_EQ (row->nameLabel.isVisible(), !c.bottom);
        EXPECT_EQ (row->linkLabel.isVisible(), c.bottom);
        EXPECT_EQ (row->tagChips.size(), c.chips);
        EXPECT_EQ (delegate.takeCalls(), c.calls);

        for (auto& chip : row->tagChips)
            EXPECT_EQ (chip->selected, c.selected);
    }

    EXPECT_EQ (row->package, &package (4)) << "a row index past the list leaves the row as it was";
}

TEST_F (AudioTrackListModelTest, ScrollingAndRefilteringKeepTheStateWithThePackage)
{
    model.playingPackage = &package (3);
    listBox.updateContent();
    // The component's address is kept to show that the list box reuses it: after the reorder row 3
    // holds package 2, and the playing package 3 has moved to row 0.
    auto* rowComponent = &rowAt (3);
    EXPECT_TRUE (rowComponent->isPlaying);

    // The list now shows other packages: the same component shows what its new row holds.
    displayed = { &package (3), &package (4), &package (1), &package (2), &package (0), &feedbackRow };
    listBox.updateContent();

    EXPECT_EQ (&rowAt (3), rowComponent);
    EXPECT_EQ (rowComponent->package, &package (2));
    EXPECT_FALSE (rowComponent->isPlaying);
    EXPECT_TRUE (rowAt (0).isPlaying);
    EXPECT_TRUE (rowAt (4).isSelected);
    EXPECT_TRUE (rowAt (5).isBottomElement);
    EXPECT_EQ (model.getNumRows(), 6);
}

TEST_F (AudioTrackListModelTest, SelectingARowFocusesIt)
{
    delegate.takeCalls();

    listBox.selectRow (2);
    EXPECT_TRUE (rowAt (2).isFocused);
    EXPECT_EQ (delegate.takeCalls(), (Calls{ "selectFocused:Dark Ambient Pads" }));

    // The list box reports -1 when nothing is selected, and no package may be focused for it.
    model.selectedRowsChanged (-1);
    EXPECT_TRUE (delegate.takeCalls().empty());

    // A short list box has no component for the far rows.
    listBox.setSize (960, 100);
    listBox.updateContent();
    ASSERT_EQ (listBox.getComponentForRowNumber (5), nullptr);
    model.selectedRowsChanged (5);
    EXPECT_TRUE (delegate.takeCalls().empty());
}

TEST_F (AudioTrackListModelTest, ListOfOnlyTheFeedbackEntry)
{
    displayed = { &feedbackRow };
    listBox.updateContent();

    EXPECT_EQ (model.getNumRows(), 1);
    EXPECT_TRUE (rowAt (0).isBottomElement);
    snapshot (listBox, "feedback-only");
}
