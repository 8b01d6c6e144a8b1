/*
 * Tests one row of the track browser through the calls it makes on a recording delegate and
 * through the state of its child components. Clicks are driven with a settable clock and timer
 * ticks by direct calls, so no test has to wait for real time. Hover and link tests put the row on
 * the desktop and move a simulated mouse over it. The remaining tests cover tag chips, which
 * depend on the row's width, and artwork, whose scaled copies are shared between rows.
 */
#include "browser/AudioTrackItem.h"

#include "services/DeploymentSettings.h"

#include "BrowserTestSupport.h"
#include "MouseDriver.h"
#include "RecordingUrlLauncher.h"

using namespace DialogTestSupport;
using namespace GuiTestSupport;
using Calls = std::vector<std::string>;

namespace
{
// The three packages cover a normal row, one without tags, and one with more tags than a narrow
// row can show.
class AudioTrackItemTest : public BrowserRowTest
{
protected:
    AudioTrackItemTest()
        : BrowserRowTest ({
              { "Corvane Pulse", 120, "Corvane", true, "Pop Rock;Happy;Pop" },
              { "Plain", 95, "Acme", true, "" },
              { "Crowded", 100, "Acme", true, "Trailer;Ambient;Dreamy;Hip Hop;Lo-Fi;Podcast;Dark;Happy;rock" },
          })
    {
    }

    // A reference into the catalogue, since rows are given a pointer to the package.
    Package& pulse() { return catalogue.packages[0]; }
};
} // namespace

TEST_F (AudioTrackItemTest, SecondClickWithinTheIntervalChoosesTheFirstTogglesThePreListen)
{
    struct Case
    {
        const char* name;
        std::vector<juce::uint32> clickTimes;
        Calls calls;
        bool playingAfter;
    };

    // Starting a pre-listen also asks for the other rows' playing state to be cleared; the
    // stopping click below has no such call.
    const Calls singleClick = { "played:Corvane Pulse", "clearAllPlaying:Corvane Pulse", "selectFocused:Corvane Pulse" };
    const Calls stopClick = { "played:Corvane Pulse", "selectFocused:Corvane Pulse" };
    // Choosing reports a selection and then a play, and leaves the row playing.
    const Calls choose = { "selected:Corvane Pulse", "played:Corvane Pulse" };
    const auto join = [] (std::initializer_list<Calls> parts)
    {
        Calls all;

        for (const auto& part : parts)
            all.insert (all.end(), part.begin(), part.end());

        return all;
    };

    // The second click must come less than 400 ms after the one before: 399 chooses, 400 does not.
    // Unsigned subtraction keeps this right when the 32-bit counter wraps: 0x10 - 0xffffff00 is
    // 0x110, or 272 ms, while 0x10 - 0xfffffe00 is 0x210, or 528 ms. A third quick click is
    // measured from the second, so it chooses again.
    const Case cases[] = {
        { "first click on a new row", { 10000 }, singleClick, true },
        { "double click", { 10000, 10399 }, join ({ singleClick, choose }), true },
        { "two clicks 400 ms apart", { 10000, 10400 }, join ({ singleClick, stopClick }), false },
        { "three quick clicks", { 10000, 10100, 10200 }, join ({ singleClick, choose, choose }), true },
        { "double click across the counter's wrap", { 0xffffff00u, 0x10u }, join ({ singleClick, choose }), true },
        { "clicks a wrap apart", { 0xfffffe00u, 0x10u }, join ({ singleClick, stopClick }), false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A new row for each case, so that neither the last click time nor the playing state
        // carries over.
        auto row = makeRow (&pulse());

        for (const auto time : c.clickTimes)
        {
            // The clock has to be set before the handler runs, as the interval is taken from it.
            now = time;
            row->onRowButtonClick();
        }

        EXPECT_EQ (delegate.takeCalls(), c.calls);
        EXPECT_EQ (row->isPlaying, c.playingAfter);
        // The row, its overlay and the play button each hold the playing state, and all three must
        // agree.
        EXPECT_EQ (row->overlay.isPlaying, c.playingAfter);
        EXPECT_EQ (row->playButton.isVisible(), c.playingAfter);
        EXPECT_TRUE (row->isFocused);
    }
}

TEST_F (AudioTrackItemTest, ButtonsReportToTheDelegate)
{
    auto row = makeRow (&pulse());

    click (row->rowButton);
    EXPECT_EQ (delegate.takeCalls(), (Calls{ "played:Corvane Pulse", "clearAllPlaying:Corvane Pulse", "selectFocused:Corvane Pulse" }))
        << "the invisible button over the row takes the click";

    // The select button gives the same two calls as a double click on the row, without needing a
    // second click.
    click (*row->selectButton);
    EXPECT_EQ (delegate.takeCalls(), (Calls{ "selected:Corvane Pulse", "played:Corvane Pulse" }));

    click (row->creditsButton);
    EXPECT_EQ (delegate.takeCalls(), (Calls{ "credits:Corvane Pulse" }));
}

TEST_F (AudioTrackItemTest, ProgressRingFollowsThePreviewUntilItStops)
{
    auto row = makeRow (&pulse());
    // The tick is called by hand, so the result does not depend on a running timer.
    row->timerCallback();
    EXPECT_EQ (delegate.ratioQueries, 0) << "a row that does not play asks nothing";

    row->setIsPlaying (true);

    // Reported ratio, then the ring's progress.
    const std::pair<float, float> cases[] = { { 0.25f, 0.25f }, { 0.2509f, 0.25f }, { 0.2511f, 0.2511f }, { -0.5f, 0.0f }, { 1.7f, 1.0f }, { 0.5f, 0.5f } };

    // The cases share one row and build on each other, so their order matters. From 0.25, a step
    // of 0.0009 is ignored and one of 0.0011 is taken; ratios outside 0 to 1 are clamped.
    for (const auto& [ratio, progress] : cases)
    {
        delegate.ratio = ratio;
        row->timerCallback();
        EXPECT_FLOAT_EQ (row->overlay.progress, progress) << "ratio " << ratio;
        EXPECT_TRUE (row->isPlaying);
    }

    // The row is not told that the preview ended; it finds out on its next tick and resets itself.
    // It is not hovered either, so the picture controls disappear too.
    delegate.previewIsPlaying = false;
    row->timerCallback();
    EXPECT_FALSE (row->isPlaying);
    EXPECT_FALSE (row->overlay.isPlaying);
    EXPECT_FALSE (row->playButton.isVisible());
    EXPECT_FALSE (row->overlay.isVisible());
    // Equal pixel data means the very same shared image, not merely one that looks alike.
    EXPECT_TRUE (row->playButton.getNormalImage().getPixelData() == AudioTrackItem::playButtonImg().getPixelData());
}

TEST_F (AudioTrackItemTest, ChipsShowTheTagsInTheirCategoryColours)
{
    auto row = makeRow (&pulse());
    EXPECT_EQ (row->nameLabel.getText(), "Corvane Pulse");
    EXPECT_EQ (row->tempoChip.label.getText(), "120 BPM");

    // The package's tag list is ordered by category, uncategorised words last.
    ASSERT_EQ (row->tagChips.size(), 3u);
    // Chip texts are in upper case. "Pop" has no category, so its colour is white with zero alpha.
    const std::pair<const char*, juce::Colour> chips[] = { { "POP ROCK", ColorProperties::mdColorBlue }, { "HAPPY", ColorProperties::mdColorGreen }, { "POP", juce::Colour (0x00ffffff) } };

    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ (row->tagChips[i]->label.getText(), chips[i].first);
        EXPECT_EQ (row->tagChips[i]->tagColour, chips[i].second);
        EXPECT_TRUE (row->tagChips[i]->isVisible());

        bool clicksOnChip = true, clicksOnChildren = true;
        row->tagChips[i]->getInterceptsMouseClicks (clicksOnChip, clicksOnChildren);
        // Both flags must be false: a chip that took clicks would keep them from the button that
        // covers the row.
        EXPECT_FALSE (clicksOnChip || clicksOnChildren) << "clicks go through to the row";
    }

    // The same row is reused, so chips of the former package have to be removed.
    row->setPackage (&catalogue.packages[1]);
    EXPECT_TRUE (row->tagChips.empty()) << "a package without tags shows the tempo chip only";
    EXPECT_EQ (row->tempoChip.label.getText(), "95 BPM");
}

TEST_F (AudioTrackItemTest, ChipsThatReachTheSelectButtonAreHidden)
{
    auto row = makeRow (&catalogue.packages[2], 620);
    // The button's position counts even while the button itself is hidden, so chips do not come
    // and go with the hover.
    const auto limit = row->selectButton->getX();
    int shown = 0;

    for (const auto& chip : row->tagChips)
        if (chip->isVisible())
        {
            ++shown;
            EXPECT_LT (chip->getRight(), limit) << chip->label.getText();
        }

    // Some chips must show and some must not; otherwise the loop could pass without testing the
    // limit.
    EXPECT_GT (shown, 0);
    EXPECT_LT (shown, (int) row->tagChips.size());
    snapshot (*row, "crowded-narrow");
}

TEST_F (AudioTrackItemTest, ArtworkIsScaledOnceAndSharedByTheRows)
{
    auto first = makeRow (&pulse());
    auto second = makeRow (&catalogue.packages[1]);

    const auto placeholder = first->artwork.getImage();
    // The 2048 x 2052 placeholder is fitted into a 72-pixel square; its width comes to 71.9 and is
    // rounded to 72.
    EXPECT_EQ (placeholder.getBounds(), juce::Rectangle<int> (72, 72));
    EXPECT_TRUE (placeholder.getPixelData() == second->artwork.getImage().getPixelData()) << "one scaled copy serves every row";
    EXPECT_EQ (AudioTrackItem::tempImg().getBounds(), juce::Rectangle<int> (2048, 2052));

    // A package's own picture: a wide one keeps its proportions; rows of the package share it.
    auto& withPicture = catalogue.packages[1];
    withPicture.image = paintImage (400, 200, [] (juce::Graphics& g)
        { g.fillAll (ColorProperties::mdColorAqua); });
    // The picture was put into the package after the second row had already been given it, so both
    // rows are set again to pick it up.
    first->setPackage (&withPicture);
    second->setPackage (&withPicture);

    const auto shown = first->artwork.getImage();
    // 400 x 200 scaled by 0.18 to fit the 72-pixel square gives 72 x 36.
    EXPECT_EQ (shown.getBounds(), juce::Rectangle<int> (72, 36));
    EXPECT_TRUE (shown.getPixelData() == second->artwork.getImage().getPixelData());
    EXPECT_TRUE (pixelIs (shown, 36, 18, ColorProperties::mdColorAqua));

    // The lower row has a 32-pixel square for its artwork, so the same picture becomes 32 x 16.
    // The copy made for 72 pixels cannot be reused.
    first->setSize (960, 48);
    EXPECT_EQ (first->artwork.getImage().getBounds(), juce::Rectangle<int> (32, 16)) << "a new size, a new copy";
}

TEST_F (AudioTrackItemTest, HoverShowsTheSelectButtonAndThePictureUntilTheMouseLeaves)
{
    auto row = makeRow (&pulse());
    row->setTopLeftPosition (20, 700);
    // Declared after the row, so it is destroyed before the row it refers to.
    ScopedOnDesktop onDesktop (*row);
    MouseDriver mouse (*row);

    mouse.moveTo (row->artwork, { 10, 10 });
    EXPECT_TRUE (row->isHovered);
    EXPECT_TRUE (row->selectButton->isVisible());
    EXPECT_TRUE (row->playButton.isVisible());
    EXPECT_TRUE (row->overlay.isVisible());

    // Moving onto a child makes the row itself lose the mouse, which must not count as leaving it.
    mouse.moveTo (*row->selectButton, { 50, 20 });
    EXPECT_TRUE (row->isHovered) << "moving onto a child of the row keeps the hover";
    EXPECT_TRUE (row->selectButton->isVisible());

    mouse.click (*row->selectButton, { 50, 20 });
    EXPECT_EQ (delegate.takeCalls(), (Calls{ "selected:Corvane Pulse", "played:Corvane Pulse" }));

    // Selected while hovered: the hover goes on, but the button gives way to the selection mark.
    row->setIsSelected (true);
    mouse.moveTo (row->nameLabel, { 5, 5 });
    EXPECT_FALSE (row->selectButton->isVisible()) << "the selected row shows its mark instead";

    row->setIsPlaying (true);
    // Positions are relative to the row, and this one lies outside it.
    mouse.moveTo (*row, { 400, 120 });
    EXPECT_FALSE (row->isHovered);
    EXPECT_FALSE (row->selectButton->isVisible());
    EXPECT_TRUE (row->playButton.isVisible()) << "a playing row keeps its picture";

    row->setIsPlaying (false);
    // Entering and leaving once more, now without playing, shows that the hover alone does not
    // keep the picture.
    mouse.moveTo (row->artwork, { 10, 10 });
    mouse.moveTo (*row, { 400, 120 });
    EXPECT_FALSE (row->playButton.isVisible());
    EXPECT_FALSE (row->overlay.isVisible());
}

TEST_F (AudioTrackItemTest, FeedbackRowLinkOpensTheRequestFormWithTheUserFilledIn)
{
    // The settings are shared by the whole process, so they are put back at the end. The checks
    // are EXPECTs, which carry on after a failure and still reach that line.
    const auto previous = DeploymentSettings::current();
    auto settings = previous;
    settings.requestForm = "https://forms.example.org/request";
    DeploymentSettings::setCurrent (settings);
    RecordingUrlLauncher launcher;

    auto row = makeRow (&pulse());
    row->setIsBottomElement (true);
    row->setTopLeftPosition (20, 700);
    ScopedOnDesktop onDesktop (*row);
    MouseDriver mouse (*row);

    EXPECT_EQ (row->linkLabel.findColour (juce::Label::textColourId), ColorProperties::grey);
    // Neither the text beside the link nor the row's own area may open the form.
    mouse.click (row->moreLabel, { 20, 40 });
    mouse.click (*row, { 4, 4 });
    EXPECT_TRUE (launcher.opened.isEmpty()) << "only the link opens the form";

    mouse.moveTo (row->linkLabel, { 10, 40 });
    EXPECT_EQ (row->linkLabel.findColour (juce::Label::textColourId), ColorProperties::white);
    mouse.click (row->linkLabel, { 10, 40 });
    // The user's values are percent-encoded: a raw & would end the parameter early, and a raw +
    // could be read as a space.
    EXPECT_EQ (launcher.opened, juce::StringArray ("https://forms.example.org/request?firstname=Ann%20Lee%20%26%20Co%2B&email=a%2Bb%40x.org"));

    mouse.moveTo (*row, { 4, 4 });
    // After a hover the link rests at half-transparent white, not at the grey it had before.
    EXPECT_EQ (row->linkLabel.findColour (juce::Label::textColourId), juce::Colour (0x80ffffff));
    // None of the clicks on the feedback row may play, select or show credits.
    EXPECT_TRUE (delegate.takeCalls().empty());

    DeploymentSettings::setCurrent (previous);
}
