/*
 * Builds the alert dialog in three types and checks where its parts lie, what its buttons answer
 * and how it looks when drawn. The type decides how many buttons appear, and the first click
 * passes a code to onClose, after which the dialog counts as answered. The expected rectangles and
 * pixels hold for a size of 400 by 220, so a dialog must be given that size before it is measured
 * or drawn.
 */
#include "ui/AlertPopUp.h"

#include "DialogTestSupport.h"

#include <vector>

using namespace DialogTestSupport;
using Type = AlertPopUp::PopUpType;

namespace
{
class AlertPopUpTest : public DialogTest
{
};

std::unique_ptr<AlertPopUp> makeAlert (Type type, const juce::String& message = "Something happened.")
{
    // All three texts are passed whatever the type, so it is up to the dialog to leave out those
    // its type has no button for.
    auto alert = std::make_unique<AlertPopUp> (type, "Title", message, "Left", "Middle", "Right");
    alert->setSize (400, 220);
    return alert;
}

juce::Rectangle<int> boundsOf (AlertPopUp& alert, const juce::String& buttonText)
{
    auto* button = findButton (alert, buttonText);
    // An empty rectangle matches none of the expected bounds, so a missing button fails the test
    // instead of crashing it.
    return button != nullptr ? button->getBounds() : juce::Rectangle<int>();
}
} // namespace

TEST_F (AlertPopUpTest, LaysOutTitleMessageAndACentredRowOfButtons)
{
    struct Case
    {
        Type type;
        std::vector<std::pair<const char*, juce::Rectangle<int>>> buttons;
    };

    // Margins and gaps are 16 wide. Two buttons share 400 - 3 * 16 = 352, so 176 each; three share
    // 400 - 4 * 16 = 336, so 112 each. A single one is 200 wide and starts at (400 - 200) / 2 =
    // 100 instead of filling the row.
    const Case cases[] = {
        { Type::MessageBox, { { "Left", { 100, 165, 200, 41 } } } },
        { Type::OkCancelBox, { { "Left", { 16, 165, 176, 41 } }, { "Middle", { 208, 165, 176, 41 } } } },
        { Type::YesNoCancelBox, { { "Left", { 16, 165, 112, 41 } }, { "Middle", { 144, 165, 112, 41 } }, { "Right", { 272, 165, 112, 41 } } } },
    };

    for (const auto& c : cases)
    {
        auto alert = makeAlert (c.type);
        SCOPED_TRACE ((int) c.type);

        auto* title = findChild<juce::Label> (*alert, [] (juce::Label& l)
            { return l.getText() == "Title"; });
        auto* message = findChild<juce::Label> (*alert, [] (juce::Label& l)
            { return l.getText() == "Something happened."; });
        ASSERT_NE (title, nullptr);
        ASSERT_NE (message, nullptr);
        EXPECT_EQ (title->getBounds(), juce::Rectangle<int> (0, 0, 400, 55));
        EXPECT_EQ (message->getBounds(), juce::Rectangle<int> (16, 63, 368, 57));
        EXPECT_FLOAT_EQ (title->getFont().getHeight(), 24.0f);
        EXPECT_FLOAT_EQ (message->getFont().getHeight(), 18.0f);

        // Two labels plus the buttons: one the type doesn't use must not be there even as an
        // invisible child.
        EXPECT_EQ (alert->getNumChildComponents(), 2 + (int) c.buttons.size());

        for (const auto& [text, bounds] : c.buttons)
            EXPECT_EQ (boundsOf (*alert, text), bounds) << text;
    }
}

TEST_F (AlertPopUpTest, EachButtonAnswersItsCodeAndOnlyTheFirstClickCounts)
{
    const std::pair<const char*, int> cases[] = { { "Left", 1 }, { "Middle", 0 }, { "Right", 2 } };

    for (const auto& [text, code] : cases)
    {
        auto alert = makeAlert (Type::YesNoCancelBox);
        std::vector<int> answers;
        alert->onClose = [&answers] (int result)
        { answers.push_back (result); };

        click (*findButton (*alert, text));
        click (*findButton (*alert, text));
        // Another button must not bring a second answer either.
        click (*findButton (*alert, "Left"));

        EXPECT_EQ (answers, std::vector<int>{ code }) << text;
    }
}

TEST_F (AlertPopUpTest, AClickWithoutAHostOnlyMarksTheDialogAnswered)
{
    auto alert = makeAlert (Type::MessageBox);
    // With onClose unset the click must do no harm, yet it uses up the one answer, so the handler
    // added afterwards hears nothing.
    click (*findButton (*alert, "Left"));

    std::vector<int> answers;
    alert->onClose = [&answers] (int result)
    { answers.push_back (result); };
    click (*findButton (*alert, "Left"));

    EXPECT_TRUE (answers.empty());
}

TEST_F (AlertPopUpTest, WindowsLineEndsShowAsPlainLineBreaks)
{
    auto alert = makeAlert (Type::MessageBox, "First line\r\nSecond line");
    auto* message = findChild<juce::Label> (*alert, [] (juce::Label& l)
        { return l.getText().startsWith ("First"); });

    ASSERT_NE (message, nullptr);
    EXPECT_EQ (message->getText(), "First line\nSecond line");
    // A scale of 1 keeps the label from squeezing long lines to fit.
    EXPECT_FLOAT_EQ (message->getMinimumHorizontalScale(), 1.0f);
}

TEST_F (AlertPopUpTest, AnEmptyThirdTextStillMakesThreeButtons)
{
    AlertPopUp alert (Type::YesNoCancelBox, {}, "Message", "One", "Two", {});
    alert.setSize (400, 220);

    std::vector<juce::Button*> buttons;

    for (auto* child : alert.getChildren())
        if (auto* button = dynamic_cast<juce::Button*> (child))
            buttons.push_back (button);

    ASSERT_EQ (buttons.size(), 3u);
    // The button without a text sits in the third slot: the type fixes the count, not the texts.
    EXPECT_EQ (boundsOf (alert, {}), juce::Rectangle<int> (272, 165, 112, 41));
}

TEST_F (AlertPopUpTest, ReturnAndEscapeAnswerNothing)
{
    auto alert = makeAlert (Type::OkCancelBox);
    std::vector<int> answers;
    alert->onClose = [&answers] (int result)
    { answers.push_back (result); };

    for (auto key : { juce::KeyPress::returnKey, juce::KeyPress::escapeKey })
        EXPECT_FALSE (alert->keyPressed (juce::KeyPress (key)));

    // Gives an answer posted as a message the chance to arrive before the list is checked.
    flushMessages();
    EXPECT_TRUE (answers.empty());
}

TEST_F (AlertPopUpTest, DrawsARimmedCardWithItsButtons)
{
    const std::pair<Type, const char*> types[] = { { Type::MessageBox, "message_box" }, { Type::OkCancelBox, "ok_cancel_box" }, { Type::YesNoCancelBox, "yes_no_cancel_box" } };

    for (const auto& [type, name] : types)
    {
        AlertPopUp alert (type, "Export failure", "You can't overwrite the source video file...", "Ok", "Cancel", "Discard");
        alert.setSize (400, 220);
        const auto image = GuiTestSupport::snapshot (alert, name);

        EXPECT_TRUE (GuiTestSupport::pixelIs (image, 200, 0, ColorProperties::deepBlue500));
        // Row 140 lies between the message, which ends at 63 + 57 = 120, and the buttons, which
        // start at 165, so the bare card shows there.
        EXPECT_TRUE (GuiTestSupport::pixelIs (image, 200, 140, ColorProperties::deepBlue900));
        // A transparent corner shows that the card is rounded and doesn't fill its bounds.
        EXPECT_TRUE (GuiTestSupport::pixelIs (image, 0, 0, juce::Colours::transparentBlack));
        EXPECT_GT (GuiTestSupport::brightestChannelIn (image, { 0, 0, 400, 55 }), 200) << "title drawn";
        EXPECT_GT (GuiTestSupport::brightestChannelIn (image, { 16, 63, 368, 57 }), 200) << "message drawn";
    }
}
