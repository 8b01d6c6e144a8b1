/*
 * Checks the dialog that collects a star rating and a comment and then answers through onClose.
 * The fixture records the answers in a vector, so a test can see both the code and how often it
 * was sent. Input goes in through the child widgets, and getFeedback() returns the rating and the
 * comment text. OK depends on a rating, while Cancel does not.
 */
#include "ui/SendLogPopUp.h"

#include "DialogTestSupport.h"

#include <vector>

using namespace DialogTestSupport;

namespace
{
class SendLogPopUpTest : public DialogTest
{
protected:
    SendLogPopUpTest()
    {
        popUp.setSize (400, 360);
        popUp.onClose = [this] (int result)
        { answers.push_back (result); };
    }

    StarRatingComponent& stars() { return *findChild<StarRatingComponent> (popUp); }
    juce::TextEditor& editor() { return *findChild<juce::TextEditor> (popUp); }
    juce::Button& ok() { return *findButton (popUp, "OK"); }

    void rate (int star)
    {
        // Stars repeat every 32.4 pixels and are 24 wide, so adding 12 hits the middle: star 1 at
        // 12, star 3 at 76.8, star 5 at 141.6.
        const auto x = (float) (star - 1) * 32.4f + 12.0f;
        stars().mouseDown (mouseEventAt (stars(), { x, 14.0f }));
    }

    SendLogPopUp popUp;
    std::vector<int> answers;
};
} // namespace

TEST_F (SendLogPopUpTest, LayoutAtItsHostSize)
{
    const auto labelBounds = [this] (const char* text)
    {
        return findChild<juce::Label> (popUp, [text] (juce::Label& l)
            { return l.getText() == text; })
            ->getBounds();
    };

    EXPECT_EQ (labelBounds ("Send log"), juce::Rectangle<int> (0, 6, 400, 40));
    EXPECT_EQ (labelBounds ("Rating:"), juce::Rectangle<int> (16, 54, 368, 20));
    EXPECT_EQ (stars().getBounds(), juce::Rectangle<int> (16, 78, 368, 28));
    EXPECT_EQ (labelBounds ("Comment:"), juce::Rectangle<int> (16, 122, 368, 20));
    // The editor takes the height left over by the fixed rows: it ends at 279, 24 pixels above the
    // buttons, which end 16 pixels above the bottom at 344.
    EXPECT_EQ (editor().getBounds(), juce::Rectangle<int> (16, 146, 368, 133));
    EXPECT_EQ (findButton (popUp, "Cancel")->getBounds(), juce::Rectangle<int> (92, 303, 100, 41));
    EXPECT_EQ (ok().getBounds(), juce::Rectangle<int> (208, 303, 100, 41));
}

TEST_F (SendLogPopUpTest, EditorNeverGetsShorterThanEightyPixels)
{
    // The editor gets the height minus 227 until that falls below 80: 308 gives 81, 307 gives 80,
    // and 300 would give 73 but stays at 80.
    const std::pair<int, int> cases[] = { { 360, 133 }, { 308, 81 }, { 307, 80 }, { 300, 80 }, { 250, 80 } };

    for (const auto& [height, editorHeight] : cases)
    {
        popUp.setSize (400, height);
        EXPECT_EQ (editor().getHeight(), editorHeight) << height;
    }
}

TEST_F (SendLogPopUpTest, OkIsEnabledOnlyOnceAStarIsChosen)
{
    EXPECT_FALSE (ok().isEnabled());
    // A click on the disabled button must leave the dialog open to a later answer.
    click (ok());
    EXPECT_TRUE (answers.empty());

    rate (3);
    EXPECT_TRUE (ok().isEnabled());
    EXPECT_EQ (popUp.getFeedback().rating, 3);
    EXPECT_EQ (popUp.getFeedback().comment, "");

    click (ok());
    // The first OK settles the result; neither a second OK nor a Cancel may add to it.
    click (ok());
    click (*findButton (popUp, "Cancel"));
    EXPECT_EQ (answers, std::vector<int>{ 1 });
}

TEST_F (SendLogPopUpTest, CancelAnswersZeroWhateverTheRating)
{
    // 0 stands for no star chosen. A fresh dialog is built for each turn because a pop-up that has
    // answered does not answer again.
    for (const int star : { 0, 5 })
    {
        SendLogPopUp dialog;
        dialog.setSize (400, 360);
        std::vector<int> results;
        dialog.onClose = [&results] (int result)
        { results.push_back (result); };

        if (star > 0)
        {
            auto* widget = findChild<StarRatingComponent> (dialog);
            // x = 140 falls in the fifth star, which spans 129.6 to 153.6.
            widget->mouseDown (mouseEventAt (*widget, { 140.0f, 14.0f }));
        }

        click (*findButton (dialog, "Cancel"));
        click (*findButton (dialog, "Cancel"));
        EXPECT_EQ (results, std::vector<int>{ 0 }) << star;
    }
}

TEST_F (SendLogPopUpTest, CommentIsTrimmedAtBothEndsOnly)
{
    // Text made only of white space becomes empty, while line breaks between words are kept.
    const std::pair<const char*, const char*> cases[] = {
        { "", "" },
        { "  \n\n  \t", "" },
        { "  Drums too loud\n", "Drums too loud" },
        { "first\n\nsecond  ", "first\n\nsecond" },
    };

    for (const auto& [typed, kept] : cases)
    {
        editor().setText (typed, false);
        EXPECT_EQ (popUp.getFeedback().comment, kept) << typed;
    }
}

TEST_F (SendLogPopUpTest, ReturnInTheCommentStartsANewLineAndDoesNotAnswer)
{
    rate (4);
    editor().setText ("line", false);
    // The caret is moved to the end so that the new line lands after "line" and not before it.
    editor().moveCaretToEnd();

    // A result of true means the editor used the key itself, so it does not travel on to the
    // dialog, where it could trigger a button.
    EXPECT_TRUE (editor().keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    flushMessages();

    EXPECT_EQ (editor().getText(), "line\n");
    EXPECT_TRUE (answers.empty());
}

TEST_F (SendLogPopUpTest, DrawsBeforeAndAfterRating)
{
    const auto before = GuiTestSupport::snapshot (popUp, "send_log_unrated");
    EXPECT_TRUE (GuiTestSupport::pixelIs (before, 200, 45, ColorProperties::deepBlue500)) << "line under the title";
    EXPECT_TRUE (GuiTestSupport::pixelIs (before, 200, 50, ColorProperties::deepBlue700));
    // The star row begins at (16, 78) in the pop-up; adding 12 and 14 gives the middle of the
    // first star.
    EXPECT_TRUE (GuiTestSupport::pixelIs (before, 16 + 12, 78 + 14, ColorProperties::deepBlue500)) << "empty star";
    EXPECT_GT (GuiTestSupport::brightestChannelIn (before, { 24, 150, 200, 20 }), 100) << "placeholder";

    rate (4);
    editor().setText ("The build up ends too early.", false);
    const auto after = GuiTestSupport::snapshot (popUp, "send_log_rated");
    // x = 124 lies in the fourth star, which spans 113.2 to 137.2 in the pop-up. The fifth starts
    // at 145.6, so 158 is near its middle.
    EXPECT_TRUE (GuiTestSupport::pixelIs (after, 16 + 3 * 32 + 12, 78 + 14, ColorProperties::yellow)) << "fourth star";
    EXPECT_TRUE (GuiTestSupport::pixelIs (after, 16 + 4 * 32 + 14, 78 + 14, ColorProperties::deepBlue500)) << "fifth star";
}
