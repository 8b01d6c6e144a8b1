/*
 * Exercises the pop-up that lists files which failed to load, from the static text formatter up to
 * the drawn card. The formatter's output is the reference for both the list and the clipboard, so
 * its exact text is pinned first with literal strings. Button clicks are then checked through the
 * clipboard and through the results handed to onClose.
 */
#include "ui/InitErrorsPopUp.h"

#include "DialogTestSupport.h"

#include <vector>

using namespace DialogTestSupport;

namespace
{
class InitErrorsPopUpTest : public DialogTest
{
};

// The records mix an ordinary failure, a status of 0, and an index of -1 with no name, which is
// the form that gets no heading.
const std::vector<InitError> threeErrors{
    { "a.wav", 404, 5, "Demo" },
    { "cover.png", 0, 12, "Night Drive" },
    { "orphan.flac", 500, -1, "" },
};

juce::TextEditor* listOf (InitErrorsPopUp& popUp)
{
    return findChild<juce::TextEditor> (popUp);
}
} // namespace

TEST (InitErrorsPopUpText, FormatsOneBlockPerRecordWithWindowsLineEnds)
{
    struct Case
    {
        InitError error;
        const char* expected;
    };

    // Only the index decides whether a heading is written: -1 drops it, while 0 with an empty name
    // still gives "[0] " with its trailing space. Expected strings are UTF-8 bytes, hence fromUTF8
    // in the comparison.
    const Case cases[] = {
        { { "a.wav", 404, 5, "Demo" }, "[5] Demo\r\n  [HTTP 404] a.wav\r\n\r\n" },
        { { "b.wav", 404, -1, "" }, "  [HTTP 404] b.wav\r\n\r\n" },
        { { "c.wav", 503, 0, "" }, "[0] \r\n  [HTTP 503] c.wav\r\n\r\n" },
        { { "d.png", 0, 3, "Beach" }, "[3] Beach\r\n  [HTTP 0] d.png\r\n\r\n" },
        { { "\xc3\xa9t\xc3\xa9.wav", 200, 1, "Caf\xc3\xa9" }, "[1] Caf\xc3\xa9\r\n  [HTTP 200] \xc3\xa9t\xc3\xa9.wav\r\n\r\n" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (InitErrorsPopUp::formatErrorList ({ c.error }), juce::String::fromUTF8 (c.expected)) << c.expected;

    // Blocks are simply joined, since each already ends with its own blank line.
    EXPECT_EQ (InitErrorsPopUp::formatErrorList ({ cases[0].error, cases[1].error }), "[5] Demo\r\n  [HTTP 404] a.wav\r\n\r\n  [HTTP 404] b.wav\r\n\r\n");
    EXPECT_EQ (InitErrorsPopUp::formatErrorList ({}), "");
}

TEST_F (InitErrorsPopUpTest, LayoutAtItsHostSize)
{
    InitErrorsPopUp popUp (threeErrors);
    popUp.setSize (400, 480);

    auto* title = findChild<juce::Label> (popUp, [] (juce::Label& l)
        { return l.getText() == "Corrupted/Missing Files"; });
    auto* label = findChild<juce::Label> (popUp, [] (juce::Label& l)
        { return l.getText() == "The following files are corrupted or missing:"; });

    ASSERT_NE (title, nullptr);
    ASSERT_NE (label, nullptr);
    EXPECT_EQ (title->getBounds(), juce::Rectangle<int> (0, 16, 400, 40));
    EXPECT_EQ (label->getBounds(), juce::Rectangle<int> (16, 64, 368, 40));
    EXPECT_EQ (listOf (popUp)->getBounds(), juce::Rectangle<int> (16, 112, 368, 287));
    // The buttons are centred as a pair: 100 + 16 + 100 = 216, and (400 - 216) / 2 = 92, so the
    // second starts at 92 + 116 = 208.
    EXPECT_EQ (findButton (popUp, "Copy")->getBounds(), juce::Rectangle<int> (92, 423, 100, 41));
    EXPECT_EQ (findButton (popUp, "Ok")->getBounds(), juce::Rectangle<int> (208, 423, 100, 41));
}

TEST_F (InitErrorsPopUpTest, ListIsReadOnlyWithoutCaretOrMenu)
{
    InitErrorsPopUp popUp (threeErrors);
    auto* list = listOf (popUp);

    // The editor returns its text with bare line feeds, so the formatter's "\r\n" is reduced
    // before comparing.
    EXPECT_EQ (list->getText(), InitErrorsPopUp::formatErrorList (threeErrors).replace ("\r\n", "\n"));
    EXPECT_TRUE (list->isReadOnly());
    EXPECT_TRUE (list->isMultiLine());
    EXPECT_FALSE (list->isCaretVisible());
    EXPECT_FALSE (list->isPopupMenuEnabled());
}

TEST_F (InitErrorsPopUpTest, CopyPutsExactlyTheShownTextOnTheClipboardAndStaysOpen)
{
    InitErrorsPopUp popUp (threeErrors);
    std::vector<int> answers;
    popUp.onClose = [&answers] (int result)
    { answers.push_back (result); };

    for (int press = 0; press < 2; ++press)
    {
        // Overwriting the clipboard before each press shows that the second press copies again,
        // rather than finding the first copy still there.
        juce::SystemClipboard::copyTextToClipboard ("something else");
        click (*findButton (popUp, "Copy"));
        EXPECT_EQ (juce::SystemClipboard::getTextFromClipboard(), InitErrorsPopUp::formatErrorList (threeErrors));
    }

    EXPECT_TRUE (answers.empty());
}

TEST_F (InitErrorsPopUpTest, OkAnswersOneOnceEvenWithAnEmptyList)
{
    InitErrorsPopUp popUp ({});
    std::vector<int> answers;
    popUp.onClose = [&answers] (int result)
    { answers.push_back (result); };

    EXPECT_TRUE (listOf (popUp)->isEmpty());
    click (*findButton (popUp, "Ok"));
    // The second click must add no further answer, so onClose runs once with 1.
    click (*findButton (popUp, "Ok"));

    EXPECT_EQ (answers, std::vector<int>{ 1 });
}

TEST_F (InitErrorsPopUpTest, DrawsTheCardWithTheList)
{
    InitErrorsPopUp popUp (threeErrors);
    popUp.setSize (400, 480);
    const auto image = GuiTestSupport::snapshot (popUp, "asset_errors");

    EXPECT_TRUE (GuiTestSupport::pixelIs (image, 200, 0, ColorProperties::deepBlue500));
    // x = 8 falls in the 16-pixel margin left of the list, so this samples the card's own
    // background.
    EXPECT_TRUE (GuiTestSupport::pixelIs (image, 8, 300, ColorProperties::deepBlue900));
    EXPECT_GT (GuiTestSupport::brightestChannelIn (image, { 16, 112, 368, 60 }), 200) << "list text";
    EXPECT_GT (GuiTestSupport::brightestChannelIn (image, { 92, 423, 100, 41 }), 200) << "Copy";
}
