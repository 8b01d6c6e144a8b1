/*
 * Checks a modal window that covers the main window, centres one dialog and passes its answer to
 * the host. An answer runs from the dialog's button through its close callback to the window,
 * which hides, leaves the modal state, tells the host's callback once and then calls the dismiss
 * function. The window is freed later from the message loop, because the button's click handler is
 * still running at that moment. The tests therefore look at the state straight after the answer
 * and then run the loop until the owner is empty.
 */
#include "ui/FullscreenAlert.h"

#include "ui/AlertPopUp.h"
#include "ui/InitErrorsPopUp.h"
#include "ui/SaveQuitPopUp.h"
#include "ui/SendLogPopUp.h"
#include "ui/StarRatingComponent.h"

#include "DialogTestSupport.h"
#include "ForeignWindow.h"

#include <vector>

using namespace DialogTestSupport;

namespace
{
class FullscreenAlertTest : public DialogTest
{
protected:
    /** The host's modal callback: records every result it is told. */
    std::unique_ptr<juce::ModalComponentManager::Callback> recordingCallback()
    {
        // create returns a new object as a plain pointer, so it is wrapped at once. The callback
        // writes into the fixture, which outlives the windows the tests create.
        return std::unique_ptr<juce::ModalComponentManager::Callback> (juce::ModalCallbackFunction::create ([this] (int result)
            { results.push_back (result); }));
    }

    std::vector<int> results;
};

std::unique_ptr<PopUpBase> makeMessageBox()
{
    return std::make_unique<AlertPopUp> (AlertPopUp::PopUpType::MessageBox, "Login failed", "Please check your internet connection.", "Ok", juce::String(), juce::String());
}

/** A dialog of none of the usual classes that closes itself with a code of its own. */
class SelfClosingPopUp : public PopUpBase
{
public:
    SelfClosingPopUp()
        : PopUpBase ("Other")
    {
    }

    // Lets a test send any code, and more than once, which the real dialogs' buttons do not offer.
    void close (int code) { onClose (code); }
};
} // namespace

TEST_F (FullscreenAlertTest, CoversTheMainWindowAndCentresTheDialogTruncating)
{
    // The window's bounds are in screen coordinates, while the expected point is the dialog's
    // position inside the alert.
    struct Case
    {
        juce::Rectangle<int> windowBounds;
        int width, height;
        juce::Point<int> expected;
    };

    // Halves are cut towards zero: (1201 - 400) / 2 gives 400. For a window narrower than the
    // dialog, (301 - 400) / 2 gives -49 and not -50, so the dialog sticks out on both sides.
    const Case cases[] = {
        { { 100, 80, 1200, 800 }, 400, 220, { 400, 290 } },
        { { 100, 80, 1201, 801 }, 400, 220, { 400, 290 } },
        { { 100, 80, 301, 500 }, 400, 220, { -49, 140 } },
    };

    for (const auto& c : cases)
    {
        TestWindow window (c.windowBounds);
        // The alert is given this child, which has no size of its own, yet must cover the child's
        // whole top-level window.
        juce::Component child;
        window.addAndMakeVisible (child);

        FullscreenAlert alert (&child, makeMessageBox(), c.width, c.height, nullptr, [] {});

        EXPECT_EQ (alert.getScreenBounds(), c.windowBounds);
        EXPECT_EQ (alert.getPopUp()->getBounds(), juce::Rectangle<int> (c.expected.x, c.expected.y, c.width, c.height));
        EXPECT_TRUE (alert.isCurrentlyModal());
        EXPECT_TRUE (alert.isVisible());
        EXPECT_TRUE (alert.isAlwaysOnTop());
        EXPECT_FALSE (alert.isOpaque());
        EXPECT_EQ (alert.getName(), "Alert");
        EXPECT_TRUE (window.isCurrentlyBlockedByAnotherModalComponent()) << "clicks outside the dialog stay blocked";
    }
}

TEST_F (FullscreenAlertTest, EveryDialogAnswersTheHostThroughTheWindow)
{
    // A way to build a dialog, a way to answer it and the result code the host must be told.
    struct Case
    {
        const char* name;
        std::function<std::unique_ptr<PopUpBase>()> make;
        std::function<void (PopUpBase&)> answer;
        int expected;
    };

    // The click's own handler, without running the message loop, which would also let the
    // answered window go before it can be looked at.
    const auto clickText = [] (const char* text)
    {
        // Captures the pointer, not a copy of the text, which is fine for the string literals
        // passed below.
        return [text] (PopUpBase& popUp)
        { findButton (popUp, text)->onClick(); };
    };

    // The codes cover 1 for accepting, 0 for cancelling, 2 for the third choice of discarding, and
    // 7 to show that a dialog's own code passes through unchanged.
    const Case cases[] = {
        { "message box", makeMessageBox, clickText ("Ok"), 1 },
        { "ok-cancel box", []
            { return std::make_unique<AlertPopUp> (AlertPopUp::PopUpType::OkCancelBox, "T", "M", "Ok", "Cancel", juce::String()); },
            clickText ("Cancel"),
            0 },
        { "unsaved changes, discard", []
            { return std::make_unique<SaveQuitPopUp> (SaveQuitPopUp::UnsavedChangeContext::Quitting); },
            clickText ("Quit without saving"),
            2 },
        { "asset errors", []
            { return std::make_unique<InitErrorsPopUp> (std::vector<InitError>{ { "a.wav", 404, 5, "Demo" } }); },
            clickText ("Ok"),
            1 },
        { "send log, cancel", []
            { return std::make_unique<SendLogPopUp>(); },
            clickText ("Cancel"),
            0 },
        { "send log, rated", []
            { return std::make_unique<SendLogPopUp>(); },
            [] (PopUpBase& popUp)
            {
                auto* stars = findChild<StarRatingComponent> (popUp);
                stars->mouseDown (mouseEventAt (*stars, { 40.0f, 14.0f }));
                findButton (popUp, "OK")->onClick();
            },
            1 },
        { "any other dialog", []
            { return std::make_unique<SelfClosingPopUp>(); },
            [] (PopUpBase& popUp)
            { static_cast<SelfClosingPopUp&> (popUp).close (7); },
            7 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The fixture's list is shared by all cases, so the previous answer has to go first.
        results.clear();
        TestWindow window;
        bool dismissed = false;
        bool destroyed = false;
        // Declared after the window and the flags, so it is destroyed before them if an assertion
        // ends the test early.
        std::unique_ptr<FullscreenAlert> owner;

        auto popUp = c.make();
        // Set before the dialog is moved into the window, while it can still be reached here.
        popUp->onDestroyed = [&destroyed]
        { destroyed = true; };
        FullscreenAlert::show (owner, &window, std::move (popUp), 400, 360, recordingCallback(), [&dismissed]
            { dismissed = true; });
        auto* alert = owner.get();

        c.answer (*alert->getPopUp());
        // An assertion that stops the test, because the lines below still use the alert through
        // the plain pointer.
        ASSERT_EQ (owner.get(), alert) << "held until the click has returned";

        EXPECT_EQ (results, std::vector<int>{ c.expected });
        EXPECT_TRUE (dismissed);
        EXPECT_FALSE (alert->isCurrentlyModal());
        EXPECT_FALSE (alert->isVisible());
        EXPECT_FALSE (window.isCurrentlyBlockedByAnotherModalComponent());

        // Freed after the click has returned, never inside it.
        EXPECT_TRUE (GuiTestSupport::runUntil ([&owner]
            { return owner == nullptr; }));
        EXPECT_TRUE (destroyed);
        // Checked again after destruction, since destroying an unanswered window reports 0 and an
        // answered one must not add that.
        EXPECT_EQ (results, std::vector<int>{ c.expected }) << "told once";
    }
}

TEST_F (FullscreenAlertTest, WithoutACallbackTheWindowStillHidesAndDismisses)
{
    TestWindow window;
    bool dismissed = false;
    // A null callback must not stop the rest of the closing steps, so the dismiss function is
    // still expected to run.
    FullscreenAlert alert (&window, makeMessageBox(), 400, 220, nullptr, [&dismissed]
        { dismissed = true; });

    click (*findButton (*alert.getPopUp(), "Ok"));

    EXPECT_TRUE (dismissed);
    EXPECT_FALSE (alert.isVisible());
    EXPECT_FALSE (alert.isCurrentlyModal());
}

TEST_F (FullscreenAlertTest, DestroyingItReportsZeroOnlyWhenTheDialogNeverAnswered)
{
    for (const bool answerFirst : { false, true })
    {
        results.clear();
        TestWindow window;
        bool destroyed = false;

        {
            // The inner scope destroys the alert at its end, and the results are read after that.
            auto popUp = makeMessageBox();
            popUp->onDestroyed = [&destroyed]
            { destroyed = true; };
            FullscreenAlert alert (&window, std::move (popUp), 400, 220, recordingCallback(), {});

            if (answerFirst)
                click (*findButton (*alert.getPopUp(), "Ok"));
        }

        // An answered window leaves exactly { 1 }, not { 1, 0 }; one that never answered leaves {
        // 0 }, so a host is not left waiting.
        EXPECT_EQ (results, std::vector<int>{ answerFirst ? 1 : 0 }) << answerFirst;
        EXPECT_TRUE (destroyed);
    }
}

TEST_F (FullscreenAlertTest, AnswersOnceEvenWhenADialogCallsAgain)
{
    TestWindow window;
    int dismissals = 0;
    FullscreenAlert alert (&window, std::make_unique<SelfClosingPopUp>(), 400, 220, recordingCallback(), [&dismissals]
        { ++dismissals; });

    auto& popUp = static_cast<SelfClosingPopUp&> (*alert.getPopUp());
    // The alert is a local here, so the dialog is still alive for the second call, which must be
    // ignored.
    popUp.close (1);
    popUp.close (2);

    EXPECT_EQ (results, std::vector<int>{ 1 });
    EXPECT_EQ (dismissals, 1);
}

TEST_F (FullscreenAlertTest, ReturnAndEscapeDoNotCloseIt)
{
    TestWindow window;
    FullscreenAlert alert (&window, makeMessageBox(), 400, 220, recordingCallback(), {});
    // The keys are sent through the native window's peer, so they take JUCE's normal route through
    // the focused component instead of calling one handler directly.
    ASSERT_NE (alert.getPeer(), nullptr);

    for (auto key : { juce::KeyPress::returnKey, juce::KeyPress::escapeKey })
        alert.getPeer()->handleKeyPress (juce::KeyPress (key));

    // Lets a close that might have been queued take effect before the alert is found still modal.
    flushMessages();
    EXPECT_TRUE (results.empty());
    EXPECT_TRUE (alert.isCurrentlyModal());
}

TEST_F (FullscreenAlertTest, TheKeysGoBackWhereTheyWereOnceTheDialogClosesUnlessAnotherProgramHasThem)
{
    // The window that closes leaves the focus with the display, which gives it to nobody.
    struct Case
    {
        const char* name;
        bool focusedFieldStays;
        bool anotherProgramTakesTheFocus;
    };

    const Case cases[] = {
        { "to the field that had them", true, false },
        { "to the host once the field has gone", false, false },
        { "left with another program", true, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TestWindow window;
        juce::Component host, field;
        host.setWantsKeyboardFocus (true);
        field.setWantsKeyboardFocus (true);
        window.addAndMakeVisible (host);
        host.addAndMakeVisible (field);
        field.grabKeyboardFocus();
        ASSERT_TRUE (field.hasKeyboardFocus (false));

        FullscreenAlert alert (&host, std::make_unique<SelfClosingPopUp>(), 400, 220, nullptr, [] {});
        // The true argument includes children, so this shows that neither the host nor its field
        // kept the focus while the alert is up.
        ASSERT_FALSE (host.hasKeyboardFocus (true));
        // Hidden only after the alert has opened, so the component that had the focus may no
        // longer be able to take it back; the host itself is then the one expected to get it.
        field.setVisible (c.focusedFieldStays);
        // Created after the alert, so it takes the focus from the alert and not from the main
        // window.
        const auto otherProgram = c.anotherProgramTakesTheFocus ? std::make_unique<ForeignWindow>() : nullptr;

        static_cast<SelfClosingPopUp&> (*alert.getPopUp()).close (1);
        flushMessages();

        if (otherProgram != nullptr)
        {
            EXPECT_TRUE (otherProgram->hasFocus());
            EXPECT_FALSE (host.hasKeyboardFocus (true));
        }
        else
        {
            // The false argument asks for exactly this component, which tells the field and the
            // host apart.
            EXPECT_TRUE ((c.focusedFieldStays ? field : host).hasKeyboardFocus (false));
        }
    }
}

TEST_F (FullscreenAlertTest, ShowingAnotherAlertInTheSameOwnerReplacesTheFirst)
{
    TestWindow window;
    std::unique_ptr<FullscreenAlert> owner;

    // The first window is never answered, so replacing it destroys it and its host hears 0. The
    // second gets no callback, which keeps the list at that one entry.
    FullscreenAlert::show (owner, &window, makeMessageBox(), 400, 220, recordingCallback());
    FullscreenAlert::show (owner, &window, makeMessageBox(), 400, 220);

    EXPECT_EQ (results, std::vector<int>{ 0 }) << "the replaced window told its host";
    click (*findButton (*owner->getPopUp(), "Ok"));
    EXPECT_TRUE (GuiTestSupport::runUntil ([&owner]
        { return owner == nullptr; }));
}

TEST_F (FullscreenAlertTest, AHostCallbackThatOpensTheNextAlertDoesNotFreeTheFirstInsideItsClick)
{
    TestWindow window;
    std::unique_ptr<FullscreenAlert> owner;
    bool firstDestroyed = false;
    bool firstDestroyedInsideTheClick = false;

    auto first = makeMessageBox();
    first->onDestroyed = [&firstDestroyed]
    { firstDestroyed = true; };

    // Runs while the first dialog's click is still on the stack. Showing the next alert in the
    // same owner replaces the first one, which must stay alive until that click has returned.
    auto opensNext = juce::ModalCallbackFunction::create ([&] (int result)
        {
            results.push_back (result);
            FullscreenAlert::show (owner, &window, makeMessageBox(), 400, 220, recordingCallback());
            // Still inside the first window's close routine, run by its dialog's button.
            firstDestroyedInsideTheClick = firstDestroyed; });
    // create returned a plain pointer, and the callback is handed over to the window here.
    FullscreenAlert::show (owner, &window, std::move (first), 400, 220, std::unique_ptr<juce::ModalComponentManager::Callback> (opensNext));

    click (*findButton (*owner->getPopUp(), "Ok"));

    EXPECT_FALSE (firstDestroyedInsideTheClick);
    EXPECT_TRUE (GuiTestSupport::runUntil ([&firstDestroyed]
        { return firstDestroyed; }));
    // The first window has now been destroyed and has not added a 0 to the answer it gave.
    EXPECT_EQ (results, std::vector<int>{ 1 });
    ASSERT_NE (owner, nullptr) << "the next alert stays up";
    EXPECT_TRUE (owner->isCurrentlyModal());
    EXPECT_TRUE (owner->isVisible());

    click (*findButton (*owner->getPopUp(), "Ok"));
    // The second 1 comes from the recording callback given to the next alert, so both windows
    // answered their own host.
    EXPECT_EQ (results, (std::vector<int>{ 1, 1 }));
    EXPECT_TRUE (GuiTestSupport::runUntil ([&owner]
        { return owner == nullptr; }));
}

TEST_F (FullscreenAlertTest, ShowsTheDialogOverTheUndimmedWindow)
{
    TestWindow window ({ 100, 80, 1000, 640 });
    FullscreenAlert alert (&window, makeMessageBox(), 400, 220, nullptr, {});

    // The window draws nothing around the dialog: composited over the main window, that
    // window shows through unchanged.
    const auto background = GuiTestSupport::snapshot (window);
    const auto overlay = GuiTestSupport::snapshot (alert);
    const auto composite = GuiTestSupport::paintImage (background.getWidth(), background.getHeight(), [&] (juce::Graphics& g)
        {
            g.drawImageAt (background, 0, 0);
            g.drawImageAt (overlay, 0, 0); });
    GuiTestSupport::writePng (composite, "alert_over_window");

    // The dialog covers x 300 to 700 and y 210 to 430, since (1000 - 400) / 2 = 300 and (640 -
    // 220) / 2 = 210. The points at y 10 and 100 lie above it, and (500, 320) is its centre.
    EXPECT_TRUE (GuiTestSupport::pixelIs (overlay, 300, 10, juce::Colours::transparentBlack));
    EXPECT_TRUE (GuiTestSupport::pixelIs (composite, 300, 10, ColorProperties::deepBlue700));
    EXPECT_TRUE (GuiTestSupport::pixelIs (composite, 300, 100, ColorProperties::pageBackgroundColor));
    EXPECT_TRUE (GuiTestSupport::pixelIs (composite, 500, 320, ColorProperties::deepBlue900));
}

TEST_F (FullscreenAlertTest, AFollowingWindowCoversItsParentsWindowWhereverItGoesUntilTheDialogAnswers)
{
    TestWindow window ({ 100, 80, 1200, 800 });
    juce::Component page;
    window.addAndMakeVisible (page);
    // The page starts 32 pixels down in the window, so an alert that followed the page instead of
    // the window would show a different position and height.
    page.setBounds (0, 32, 1200, 768);
    FullscreenAlert alert (&page, makeMessageBox(), 400, 220, nullptr, [] {});
    alert.followParentWindow();

    // A pure move, a resize in place, then both with odd sizes: 801 by 601 puts the dialog at
    // (200, 190), the halves being cut off.
    for (const auto bounds : { juce::Rectangle<int> (300, 200, 1200, 800), { 300, 200, 900, 640 }, { 10, 20, 801, 601 } })
    {
        window.setBounds (bounds);
        EXPECT_EQ (alert.getScreenBounds(), bounds);
        EXPECT_EQ (alert.getPopUp()->getBounds(), juce::Rectangle<int> ((bounds.getWidth() - 400) / 2, (bounds.getHeight() - 220) / 2, 400, 220));
        EXPECT_TRUE (alert.isVisible());
    }

    click (*findButton (*alert.getPopUp(), "Ok"));
    window.setBounds (100, 80, 1200, 800);
    EXPECT_FALSE (alert.isVisible()) << "an answered window stays hidden";
    // The last bounds it followed before the answer, although the window has moved on since.
    EXPECT_EQ (alert.getScreenBounds(), juce::Rectangle<int> (10, 20, 801, 601));
}
