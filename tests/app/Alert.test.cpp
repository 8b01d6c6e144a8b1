/*
 * Checks that alerts requested on a worker thread open one at a time, and only once neither
 * waitWhile nor another modal dialog holds them back. The test takes two alerts through these
 * holds in turn: idle() gives a wrongly opened box time to appear, while runUntil() waits for an
 * expected one. textAboveTheButton() then measures a picture of the first box to check its layout.
 */
#include "app/Alert.h"

#include "DialogTestSupport.h"

#include <thread>

using namespace GuiTestSupport;

namespace
{
juce::AlertWindow* shownBox (const juce::String& title)
{
    // Null while no visible component has the title, which the checks for a held box rely on.
    return dynamic_cast<juce::AlertWindow*> (findDesktopComponent ([&] (juce::Component& c)
        { return c.getName() == title && c.isVisible(); }));
}

/** Runs the message loop for a while: time for a box that should not open to do so. */
void idle()
{
    // Tied to the alert's own retry interval, so that a longer interval lengthens this wait too.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (3 * Alert::retryMilliseconds);
}

/** Where the card shows text above its button row: the first and last columns, and the number
    of separate bands of rows. */
struct TextExtent
{
    juce::Range<int> columns;
    int bands = 0;
};

TextExtent textAboveTheButton (const juce::Image& box)
{
    const auto bright = [&box] (juce::Rectangle<int> area)
    { return brightestChannelIn (box, area) > 0x80; };
    const auto rows = box.getHeight() - 70;
    TextExtent extent;
    int first = -1;
    int last = -1;

    for (int x = 0; x < box.getWidth(); ++x)
        if (bright ({ x, 2, 1, rows }))
        {
            first = first < 0 ? x : first;
            last = x;
        }

    for (int y = 2, inBand = 0; y < rows; ++y)
    {
        const int now = bright ({ 0, y, box.getWidth(), 1 }) ? 1 : 0;
        // A band begins where a bright row follows a dark one: dark, bright, bright, dark, bright
        // counts 2.
        extent.bands += now > inBand ? 1 : 0;
        inBand = now;
    }

    extent.columns = { first, last + 1 };
    return extent;
}

using AlertTest = DialogTestSupport::DialogTest;
} // namespace

TEST_F (AlertTest, BoxesOpenOneAtATimeOnceNothingElseIsInTheWayWithTheirTextCentred)
{
    Alert alert;
    bool startingUp = true;
    alert.waitWhile = [&startingUp]
    { return startingUp; };

    std::thread worker ([&alert]
        {
            alert.show (AlertBase::AlertType::CannotFetchFxSample, "File : fx_riser.wav");
            alert.show (AlertBase::AlertType::UnknownSampleType, juce::CharPointer_UTF8 ("File : caf\xc3\xa9.wav / type : mystery").getAddress()); });
    // Both requests have been made before the message loop runs, so the wait below tests the hold
    // and not a slow worker.
    worker.join();

    idle();
    EXPECT_EQ (shownBox ("Cannot fetch FX Sample"), nullptr) << "held while the owner says so";

    // Another dialog of the program keeps the boxes back until it closes.
    startingUp = false;
    DialogTestSupport::TestWindow dialog;
    // Returns at once rather than blocking, so the test can go on while the dialog is modal.
    dialog.enterModalState (false);
    idle();
    EXPECT_EQ (shownBox ("Cannot fetch FX Sample"), nullptr) << "held while another dialog is modal";
    dialog.exitModalState (0);

    ASSERT_TRUE (runUntil ([]
        { return shownBox ("Cannot fetch FX Sample") != nullptr; }));
    idle();
    EXPECT_EQ (shownBox ("Unknow Sample Type"), nullptr) << "one box at a time";

    auto* first = shownBox ("Cannot fetch FX Sample");
    EXPECT_TRUE (first->isCurrentlyModal());
    const auto picture = snapshot (*first, "cannot_fetch_fx_sample");
    const auto text = textAboveTheButton (picture);
    ASSERT_GT (text.columns.getLength(), 0);
    // Compares the left margin with the right one: in a box 400 wide, text over columns 100 to 300
    // leaves 100 on both sides, while an icon beside it would make them differ.
    EXPECT_NEAR (text.columns.getStart(), picture.getWidth() - text.columns.getEnd(), 4) << "no room kept for an icon";
    EXPECT_EQ (text.bands, 2) << "the title on one line, the message on another";

    first->exitModalState (0);
    ASSERT_TRUE (runUntil ([]
        { return shownBox ("Unknow Sample Type") != nullptr; }))
        << "the next box follows the answer";
    shownBox ("Unknow Sample Type")->exitModalState (0);
    flushMessages();
}
