/*
 * Checks the tag filter button through its look, title, item list and clicks. A test sets
 * selectedItems directly, then calls applySelection for the colours and icons and updateTitle for
 * the count, as neither the look nor the title is refreshed by the assignment. Clearing undoes
 * selection, look and title together and reports one change. The last test puts three buttons in a
 * window and sends mouse input through its peer, so that hit-testing decides whether the arrow,
 * the cross or the button gets a click.
 */
#include "browser/AudioTrackTagButton.h"

#include "ui/ColorProperties.h"

#include "DialogTestSupport.h"
#include "MouseDriver.h"

using namespace DialogTestSupport;
using namespace GuiTestSupport;

namespace
{
class AudioTrackTagButtonTest : public DialogTest
{
protected:
    /** What the button shows: its fill, outline and label colours, and which icon. */
    struct Look
    {
        juce::Colour fill, outline, label;
        bool arrow, cross;

        // Compares the whole look at once, so an expectation also fails when a part that should
        // have stayed the same has changed.
        bool operator== (const Look& other) const
        {
            return fill == other.fill && outline == other.outline && label == other.label && arrow == other.arrow && cross == other.cross;
        }
    };

    // The arrow and the cross are read separately rather than as one flag, so a state showing both
    // or neither is caught.
    static Look lookOf (const AudioTrackTagButton& button)
    {
        return { button.fillColour, button.outlineColour, button.titleLabel->findColour (juce::Label::textColourId), button.arrowButton->isVisible(), button.clearButton->isVisible() };
    }
};

} // namespace

namespace juce
{
// Found by the test framework through the colour's namespace: failures print the colour, not its bytes.
void PrintTo (const Colour& colour, std::ostream* out) { *out << colour.toDisplayString (true); }
} // namespace juce

TEST_F (AudioTrackTagButtonTest, ColoursFollowTheCategoryAndTheState)
{
    const auto white = ColorProperties::white;
    const auto rim = ColorProperties::deepBlue500;

    struct Case
    {
        const char* name;
        juce::Colour colour, normal, hover;
    };

    // With a category colour, hovering fills the button with that colour and the idle fill is a
    // fixed other shade. Transparent black means no colour: the fills then fall back to two dark
    // blues.
    const Case cases[] = {
        { "coloured category", ColorProperties::mdColorBlue, juce::Colour (0xff371e9e), ColorProperties::mdColorBlue },
        { "category without colour", juce::Colours::transparentBlack, ColorProperties::deepBlue900, ColorProperties::deepBlue700 },
        { "BPM, Brand and Status", ColorProperties::deepBlue700, juce::Colour (0xff0f111b), ColorProperties::deepBlue700 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        AudioTrackTagButton button ("Genre", { "Rock", "Pop" }, c.colour);
        int changes = 0;
        button.onChange = [&changes]
        { ++changes; };
        // The event is handed straight to mouseEnter and mouseExit, so this test needs no window
        // or peer.
        const auto event = mouseEventAt (button, { 10.0f, 10.0f });

        EXPECT_EQ (lookOf (button), (Look{ c.normal, rim, white, true, false })) << "idle";

        button.mouseEnter (event);
        EXPECT_EQ (lookOf (button), (Look{ c.hover, juce::Colours::white, white, true, false })) << "hovered";

        button.selectedItems = { "Rock" };
        button.applySelection();
        // An active button swaps its colours: white fill, and the hover fill becomes the label
        // colour. The outline disappears and the cross replaces the arrow.
        const Look active{ white, juce::Colours::transparentBlack, c.hover, false, true };
        EXPECT_EQ (lookOf (button), active) << "active";
        EXPECT_TRUE (button.active);

        button.mouseExit (event);
        button.mouseEnter (event);
        EXPECT_EQ (lookOf (button), active) << "the mouse leaves an active button alone";

        button.clearSelection();
        EXPECT_EQ (lookOf (button), (Look{ c.normal, rim, white, true, false })) << "cleared";
        EXPECT_FALSE (button.active);
        EXPECT_TRUE (button.selectedItems.isEmpty());
        // applySelection reports nothing; the single change comes from clearSelection.
        EXPECT_EQ (changes, 1);
    }
}

TEST_F (AudioTrackTagButtonTest, TitleCountsTheTickedItems)
{
    AudioTrackTagButton button ("Mood", { "a", "b", "c", "d", "e" }, {});

    // The count comes from the list passed in, not from selectedItems, which is still empty here.
    // The empty case runs last, so the title must lose the "(5)" of the case before it.
    const std::pair<juce::StringArray, juce::String> cases[] = {
        { { "a", "c" }, "Mood (2)" },
        { { "a", "b", "c", "d", "e" }, "Mood (5)" },
        { {}, "Mood" },
    };

    for (const auto& [selection, title] : cases)
    {
        button.updateTitle (selection);
        EXPECT_EQ (button.titleLabel->getText(), title);
    }

    button.selectedItems = { "a", "b" };
    button.updateTitle (button.selectedItems);
    button.clearSelection();
    EXPECT_EQ (button.titleLabel->getText(), "Mood") << "the cross gives back the plain title";
}

TEST_F (AudioTrackTagButtonTest, ShownItemsAreTheAvailableOnesInTheButtonsOrder)
{
    AudioTrackTagButton button ("Genre", { "Rock", "Pop", "Jazz", "rock" }, {});
    EXPECT_EQ (button.shownItems, button.allItems) << "built showing everything";

    // Matching is exact in case: "Rock" does not bring in "rock", and "ROCK" finds nothing.
    // "Metal" is dropped because the button does not have it. An empty list means no restriction,
    // and it restores all four items after a filter that left none, so each call must start from
    // allItems.
    const std::pair<juce::StringArray, juce::StringArray> cases[] = {
        { { "Jazz", "Rock", "Metal" }, { "Rock", "Jazz" } },
        { { "ROCK" }, {} },
        { {}, { "Rock", "Pop", "Jazz", "rock" } },
    };

    for (const auto& [available, shown] : cases)
    {
        button.filterItems (available);
        EXPECT_EQ (button.shownItems, shown) << available.joinIntoString ("|");
    }
}

TEST_F (AudioTrackTagButtonTest, CategoryTitlesAreCapitalisedWords)
{
    // Runs of spaces, tabs and line breaks become one space and vanish at both ends. Letters after
    // the first of a word are lowered, and a hyphen does not start a new word, hence "Lo-fi".
    const std::pair<const char*, const char*> cases[] = {
        { "new   AGE music", "New Age Music" },
        { "HAPPY   moods", "Happy Moods" },
        { "\tlo-fi\nbeats\r", "Lo-fi Beats" },
        { "genre", "Genre" },
        { "   ", "" },
    };

    for (const auto& [title, shown] : cases)
        EXPECT_EQ (AudioTrackTagButton::capitaliseWords (title), shown) << title;
}

TEST_F (AudioTrackTagButtonTest, ClicksOnTheArrowReachTheButtonTheCrossClearsInstead)
{
    TestWindow window ({ 100, 100, 400, 100 });
    AudioTrackTagButton idle ("Genre", { "Rock" }, ColorProperties::mdColorBlue);
    AudioTrackTagButton active ("Mood", { "Happy" }, ColorProperties::mdColorGreen);
    AudioTrackTagButton hovered ("BPM", { "Low (< 90)" }, ColorProperties::deepBlue700);

    int clicks = 0, changes = 0;

    // The window does not own the buttons; they are locals declared after it, so they are
    // destroyed first.
    for (auto* button : { &idle, &active, &hovered })
    {
        window.addAndMakeVisible (button);
        button->onClick = [&clicks]
        { ++clicks; };
        button->onChange = [&changes]
        { ++changes; };
    }

    idle.setBounds (16, 30, 120, 33);
    active.setBounds (144, 30, 120, 33);
    hovered.setBounds (272, 30, 84, 33);
    active.selectedItems = { "Happy" };
    active.applySelection();
    // Gives the title its count, so the plain "Mood" expected after the cross is clicked is a real
    // change.
    active.updateTitle (active.selectedItems);

    MouseDriver mouse (window);
    // The pointer must rest on the third button before the snapshot, or its hover fill would not
    // be in the image.
    mouse.moveTo (hovered, { 20, 16 });
    const auto image = snapshot (window, "filter-buttons");
    // Each probe is 6 pixels in from the button's left edge and at half its height of 33, written
    // as button position plus offset.
    EXPECT_TRUE (pixelIs (image, 16 + 6, 30 + 16, juce::Colour (0xff371e9e))) << "idle fill";
    EXPECT_TRUE (pixelIs (image, 144 + 6, 30 + 16, ColorProperties::white)) << "active fill";
    EXPECT_TRUE (pixelIs (image, 272 + 6, 30 + 16, ColorProperties::deepBlue700)) << "hovered fill";
    // The arrow's bounds are relative to its button, so the button's position is added to get
    // window coordinates.
    EXPECT_GT (brightestChannelIn (image, idle.arrowButton->getBounds() + idle.getPosition()), 200) << "white arrow";

    mouse.click (idle, idle.arrowButton->getBounds().getCentre());
    EXPECT_EQ (clicks, 1) << "the arrow lets the click through";
    EXPECT_EQ (changes, 0);

    mouse.click (active, active.clearButton->getBounds().getCentre());
    EXPECT_EQ (clicks, 1) << "the cross takes the click";
    EXPECT_EQ (changes, 1);
    EXPECT_FALSE (active.active);
    EXPECT_EQ (active.titleLabel->getText(), "Mood");
}
