/*
 * Checks a pop-up that offers a video and an audio export as two rows: its layout, keys, mouse
 * handling, hover colours and drawing. The fixture's two callbacks do nothing but count, so a test
 * sends an event and reads the counters. A choice latches: once one is made, further events on
 * that pop-up add nothing, so tests that need another choice build their own dialog. Most input
 * goes straight to the component; the call-out box test also uses a window and the message loop,
 * because closing there is asynchronous.
 */
#include "ui/ExportPopUp.h"

#include "DialogTestSupport.h"

using namespace DialogTestSupport;
using GuiTestSupport::x11KeyPress;

namespace
{
class ExportPopUpTest : public DialogTest
{
protected:
    // The size is what gives the children their bounds, so it is set before a test reads the
    // layout or aims at a row. The callbacks capture this and count into the fixture.
    ExportPopUpTest()
    {
        popUp.setSize (312, 254);
        popUp.onExportAudio = [this]
        { ++audioChoices; };
        popUp.onExportVideo = [this]
        { ++videoChoices; };
    }

    ExportPopUp popUp{ ".MOV" };
    int audioChoices = 0;
    int videoChoices = 0;
};

// Matches the whole text, so a partial string such as "Export" would not find "Export project".
// Callers use the result at once, so the text must be one the dialog really shows.
juce::Label* labelWithText (juce::Component& parent, const juce::String& text)
{
    return findChild<juce::Label> (parent, [&text] (juce::Label& l)
        { return l.getText() == text; });
}
} // namespace

TEST_F (ExportPopUpTest, LayoutAtItsHostSize)
{
    // The title ends at 40, the rows span 42 to 112 and 114 to 184. The two-pixel gaps at 40 and
    // 112 and the strip from 184 are where the drawing test looks for dividers.
    EXPECT_EQ (labelWithText (popUp, "Export project")->getBounds(), juce::Rectangle<int> (0, 0, 312, 40));
    EXPECT_EQ (popUp.videoSection.getBounds(), juce::Rectangle<int> (0, 42, 312, 70));
    EXPECT_EQ (popUp.audioSection.getBounds(), juce::Rectangle<int> (0, 114, 312, 70));
    // Centred across the width: (312 - 76) / 2 = 118.
    EXPECT_EQ (findButton (popUp, "Cancel")->getBounds(), juce::Rectangle<int> (118, 202, 76, 38));

    // In a row of height 70 the download button's right margin equals its top margin.
    EXPECT_EQ (popUp.videoSection.button->getBounds(), juce::Rectangle<int> (257, 15, 40, 40));
    auto* title = labelWithText (popUp.videoSection, "Export video");
    EXPECT_EQ (title->getX(), 44);
    // The expected position is built from the title's measured right edge, so this holds whatever
    // width the font gives the text.
    EXPECT_EQ (popUp.videoSection.extensionLabel.getBounds(), juce::Rectangle<int> (title->getRight() + 4, 0, 100, 70));
    EXPECT_EQ (popUp.videoSection.extensionLabel.getText(), ".MOV");
    // The constructor's extension applies to the video row alone; the audio row shows its own.
    EXPECT_EQ (popUp.audioSection.extensionLabel.getText(), ".WAV");
}

TEST_F (ExportPopUpTest, KeysChooseWithoutModifiersAndCommandEAloneCloses)
{
    const auto shift = juce::ModifierKeys (juce::ModifierKeys::shiftModifier);
    const auto command = juce::ModifierKeys (juce::ModifierKeys::commandModifier);
    const auto commandShift = juce::ModifierKeys (juce::ModifierKeys::commandModifier | juce::ModifierKeys::shiftModifier);

    // One key with the return value expected from keyPressed and the number of calls expected on
    // each callback.
    struct Case
    {
        juce::KeyPress key;
        bool handled;
        int video, audio;
    };

    // Each letter appears with a lower-case code, as X11 delivers it, and with the upper-case code
    // JUCE uses elsewhere; both must work. Shift or Command blocks a choice, and E needs Command
    // with nothing else held.
    const Case cases[] = {
        { x11KeyPress ('v'), true, 1, 0 },
        { juce::KeyPress ('V'), true, 1, 0 },
        { x11KeyPress ('a'), true, 0, 1 },
        { juce::KeyPress ('A'), true, 0, 1 },
        { x11KeyPress ('v', shift), false, 0, 0 },
        { x11KeyPress ('v', command), false, 0, 0 },
        { x11KeyPress ('a', command), false, 0, 0 },
        { x11KeyPress ('e', command), true, 0, 0 },
        { x11KeyPress ('e', commandShift), false, 0, 0 },
        { x11KeyPress ('e'), false, 0, 0 },
        { x11KeyPress ('x'), false, 0, 0 },
        { juce::KeyPress (juce::KeyPress::returnKey), false, 0, 0 },
    };

    for (const auto& c : cases)
    {
        // A fresh dialog for each key, because after the first accepted V a shared one would
        // ignore the later keys and their counts would stay at zero.
        ExportPopUp dialog (".MP4");
        int video = 0, audio = 0;
        dialog.onExportVideo = [&video]
        { ++video; };
        dialog.onExportAudio = [&audio]
        { ++audio; };

        // The return value is checked apart from the counts: Command+E is handled yet chooses
        // nothing, while a false result lets the key travel on to the parent.
        EXPECT_EQ (dialog.keyPressed (c.key), c.handled) << c.key.getTextDescription();
        EXPECT_EQ (video, c.video) << c.key.getTextDescription();
        EXPECT_EQ (audio, c.audio) << c.key.getTextDescription();
    }
}

TEST_F (ExportPopUpTest, ChoosesOnceWhateverFollows)
{
    // The first key makes the choice. The same key, the other key, a press on the other row and a
    // button click follow, so every later route has to respect the latch.
    popUp.keyPressed (x11KeyPress ('v'));
    popUp.keyPressed (x11KeyPress ('v'));
    popUp.keyPressed (x11KeyPress ('a'));
    popUp.audioSection.mouseDown (mouseEventAt (popUp.audioSection, { 60.0f, 30.0f }));
    click (*popUp.videoSection.button);

    EXPECT_EQ (videoChoices, 1);
    EXPECT_EQ (audioChoices, 0);
}

TEST_F (ExportPopUpTest, PressingAnywhereOnARowChoosesAtOnceWhileItsButtonActsOnRelease)
{
    auto& row = popUp.audioSection;
    // Only the press is sent. The point (60, 30) is in the row's own coordinates and well left of
    // its button, which starts at x 257.
    row.mouseDown (mouseEventAt (row, { 60.0f, 30.0f }));
    EXPECT_EQ (audioChoices, 1) << "on the press, before any release";

    // The fixture's pop-up has already chosen audio and would ignore the button, so the second
    // half needs a new one.
    ExportPopUp other (".MP4");
    int video = 0;
    other.onExportVideo = [&video]
    { ++video; };
    other.setSize (312, 254);
    click (*other.videoSection.button);
    EXPECT_EQ (video, 1);
}

TEST_F (ExportPopUpTest, RowStaysDarkWhileThePointerIsOverTheRowOrItsButton)
{
    auto& row = popUp.videoSection;
    auto& button = *row.button;
    // The handlers are called directly with this one event, also for the button, so no real
    // pointer has to move.
    const auto event = mouseEventAt (row, { 10.0f, 10.0f });

    enum Target
    {
        onRow,
        onButton
    };

    struct Step
    {
        Target target;
        bool enters;
        juce::Colour expected;
    };

    // Entering the button and then leaving the row must keep the dark colour, since the pointer is
    // still on the button. The row turns light at step 3, when neither is hovered. The last two
    // steps show that the button alone is enough to darken it.
    const Step steps[] = {
        { onRow, true, ColorProperties::deepBlue900 },
        { onButton, true, ColorProperties::deepBlue900 },
        { onRow, false, ColorProperties::deepBlue900 },
        { onButton, false, ColorProperties::deepBlue700 },
        { onButton, true, ColorProperties::deepBlue900 },
        { onButton, false, ColorProperties::deepBlue700 },
    };

    for (size_t i = 0; i < std::size (steps); ++i)
    {
        // The cast gives both branches of the conditional a common type, as the row and its button
        // are different classes.
        juce::Component& target = steps[i].target == onRow ? static_cast<juce::Component&> (row) : button;
        steps[i].enters ? target.mouseEnter (event) : target.mouseExit (event);
        EXPECT_EQ (row.getBackgroundColour(), steps[i].expected) << "step " << i;
    }
}

TEST_F (ExportPopUpTest, AVideoWithoutExtensionShowsNoFileType)
{
    ExportPopUp dialog ("");
    EXPECT_EQ (dialog.videoSection.extensionLabel.getText(), "");
}

TEST_F (ExportPopUpTest, InACallOutBoxKeysChooseAndCancelClosesTheBox)
{
    struct Case
    {
        const char* name;
        std::function<void (ExportPopUp&)> act;
        int videos;
        bool closes;
    };

    // Choosing leaves the box open, so closing after a choice is left to the host; Cancel and
    // Command+E close it themselves.
    const Case cases[] = {
        { "V chooses the video", [] (ExportPopUp& p)
            { p.keyPressed (x11KeyPress ('v')); },
            1,
            false },
        { "Cancel closes", [] (ExportPopUp& p)
            { click (*findButton (p, "Cancel")); },
            0,
            true },
        { "Command+E closes", [] (ExportPopUp& p)
            { p.keyPressed (x11KeyPress ('e', juce::ModifierKeys::commandModifier)); },
            0,
            true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TestWindow window;
        juce::TextButton exportButton ("Export");
        window.addAndMakeVisible (exportButton);
        exportButton.setBounds (1000, 20, 120, 40);

        auto dialog = std::make_unique<ExportPopUp> (".MP4");
        dialog->setSize (312, 254);
        int videos = 0;
        bool destroyed = false;
        dialog->onExportVideo = [&videos]
        { ++videos; };
        // Reports the destruction through a local flag, because the dialog itself can no longer be
        // asked once it has gone.
        dialog->onDestroyed = [&destroyed]
        { destroyed = true; };
        // Ownership moves into the call-out box on the next statement, so this plain pointer is
        // valid only until destroyed becomes true.
        auto* shown = dialog.get();

        // With no parent component the box goes on the desktop, which is why the target area is
        // given in screen coordinates.
        juce::CallOutBox::launchAsynchronously (std::move (dialog), exportButton.getScreenBounds(), nullptr);
        c.act (*shown);

        if (c.closes)
        {
            EXPECT_TRUE (GuiTestSupport::runUntil ([&destroyed]
                { return destroyed; }));
        }
        else
        {
            // Delivers whatever the key may have queued first; otherwise a late close would slip
            // past the check that the box is still open.
            flushMessages();
            EXPECT_FALSE (destroyed);
            EXPECT_EQ (videos, c.videos);
            // Closes the box by hand and waits, so that the dialog is gone before the locals its
            // callbacks refer to leave scope.
            shown->findParentComponentOfClass<juce::CallOutBox>()->dismiss();
            EXPECT_TRUE (GuiTestSupport::runUntil ([&destroyed]
                { return destroyed; }));
        }
    }
}

TEST_F (ExportPopUpTest, DrawsRowsWithIconsAndDividers)
{
    const auto image = GuiTestSupport::snapshot (popUp, "export_choice");

    for (auto y : { 40, 112, 184 })
        EXPECT_TRUE (GuiTestSupport::pixelIs (image, 150, y, ColorProperties::deepBlue500)) << y;

    EXPECT_TRUE (GuiTestSupport::pixelIs (image, 150, 60, ColorProperties::deepBlue700));
    // Looks for any near-white pixel in the icon's area, so the exact shape of the icon does not
    // matter. The button's area below is its row position (257, 15) moved down by the row's top,
    // 42.
    EXPECT_GT (GuiTestSupport::brightestChannelIn (image, { 12, 50, 24, 54 }), 200) << "play icon";
    EXPECT_GT (GuiTestSupport::brightestChannelIn (image, { 12, 122, 24, 54 }), 200) << "note icon";
    EXPECT_GT (GuiTestSupport::brightestChannelIn (image, { 257, 57, 40, 40 }), 200) << "download icon";

    popUp.audioSection.mouseEnter (mouseEventAt (popUp.audioSection, { 10.0f, 10.0f }));
    const auto hovered = GuiTestSupport::snapshot (popUp, "export_choice_audio_hovered");
    // y 132 is 18 pixels into the audio row, just as 60 is 18 into the video row, so the pair
    // shows that hovering darkens one row and leaves the other.
    EXPECT_TRUE (GuiTestSupport::pixelIs (hovered, 150, 132, ColorProperties::deepBlue900));
    EXPECT_TRUE (GuiTestSupport::pixelIs (hovered, 150, 60, ColorProperties::deepBlue700));
}
