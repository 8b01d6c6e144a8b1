/*
 * Checks the card that asks before a section is removed, first alone and then inside a call-out
 * box. Its choice leaves through two callbacks, which the fixture replaces with counters. The
 * Return key confirms like the remove button, while other keys are left for the components around
 * the card.
 */
#include "editor/RemoveSectionPopUp.h"
#include "CallOutHost.h"

using namespace DialogTestSupport;

namespace
{
class RemoveSectionPopUpTest : public DialogTest
{
protected:
    RemoveSectionPopUpTest()
    {
        // The expected bounds follow from this size: 16 + 128 + 12 + 128 + 16 makes the width of
        // 300.
        card.setSize (300, 102);
        card.onCancel = [this]
        { ++cancels; };
        card.onConfirm = [this]
        { ++confirms; };
    }

    RemoveSectionPopUp card;
    int cancels = 0;
    int confirms = 0;
};
} // namespace

TEST_F (RemoveSectionPopUpTest, layoutAtThePageSize)
{
    EXPECT_EQ (findChild<juce::Label> (card)->getText(), "Remove section ?");
    EXPECT_EQ (findChild<juce::Label> (card)->getBounds(), juce::Rectangle<int> (16, 6, 268, 40));
    EXPECT_EQ (card.cancelButton->getBounds(), juce::Rectangle<int> (16, 58, 128, 40));
    EXPECT_EQ (card.removeButton->getBounds(), juce::Rectangle<int> (156, 58, 128, 40));
    EXPECT_EQ (card.removeButton->getButtonText(), "Yes, remove");
    EXPECT_EQ (card.removeButton->findColour (juce::DrawableButton::backgroundColourId), ColorProperties::red);
}

TEST_F (RemoveSectionPopUpTest, buttonsReportTheirChoice)
{
    click (*card.cancelButton);
    EXPECT_EQ (cancels, 1);
    EXPECT_EQ (confirms, 0);

    click (*card.removeButton);
    EXPECT_EQ (confirms, 1);

    // An empty std::function throws when called, so the card has to test the callback before using
    // it.
    card.onCancel = nullptr;
    click (*card.cancelButton);
    EXPECT_EQ (cancels, 1) << "no cancel callback: the click only closes what the host closes";
}

TEST_F (RemoveSectionPopUpTest, returnConfirmsWithAnyModifierAndOtherKeysGoOn)
{
    for (const int modifiers : { 0, (int) juce::ModifierKeys::shiftModifier, (int) juce::ModifierKeys::ctrlModifier })
        EXPECT_TRUE (card.keyPressed (juce::KeyPress (juce::KeyPress::returnKey, juce::ModifierKeys (modifiers), 0)));

    EXPECT_EQ (confirms, 3);

    // Returning false lets JUCE offer the key to the parent components, so Escape or an undo
    // shortcut can still be handled there.
    for (const auto& key : { juce::KeyPress (juce::KeyPress::escapeKey), juce::KeyPress (juce::KeyPress::deleteKey), GuiTestSupport::x11KeyPress ('z', juce::ModifierKeys::ctrlModifier) })
        EXPECT_FALSE (card.keyPressed (key)) << key.getTextDescription();

    EXPECT_EQ (confirms, 3);
    EXPECT_EQ (cancels, 0);
}

TEST_F (RemoveSectionPopUpTest, returnGoesToTheCardAfterAClickOnCancelInACallOutBox)
{
    CallOutHost host;
    juce::TextButton sectionBlock ("Build Up");
    host.addAndMakeVisible (sectionBlock);
    sectionBlock.setBounds (400, 640, 200, 60);

    auto shown = std::make_unique<RemoveSectionPopUp>();
    // Ownership moves to the box below, so the plain pointer is taken first. It may be used only
    // until the box is closed.
    auto* popUp = shown.get();
    popUp->onConfirm = [this]
    { ++confirms; };
    auto& box = host.present (std::move (shown), sectionBlock, 102);
    flushMessages();

    EXPECT_TRUE (popUp->hasKeyboardFocus (false));
    // Buttons that do not want the focus cannot take it from the card when clicked, so Return
    // still reaches the card's own key handler.
    EXPECT_FALSE (popUp->cancelButton->getWantsKeyboardFocus());
    EXPECT_FALSE (popUp->removeButton->getWantsKeyboardFocus());
    GuiTestSupport::writePng (GuiTestSupport::flattenOn (GuiTestSupport::snapshot (box), ColorProperties::pageBackgroundColor), "remove_section");

    host.closeOpenBox();
    // The box goes away through the message loop, so the count is read only after the host has let
    // it go. Closing must not confirm the removal.
    ASSERT_TRUE (GuiTestSupport::runUntil ([&host]
        { return host.getOpenBox() == nullptr; }));
    EXPECT_EQ (confirms, 0);
}
