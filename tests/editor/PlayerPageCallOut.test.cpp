#include "editor/PlayerPage.h"

#include "PageTestSupport.h"

using namespace PageTestSupport;

namespace
{
/** A dialog with nothing but its title. */
class PlainPopUp : public PopUpBase
{
public:
    PlainPopUp()
        : PopUpBase ("Test")
    {
    }
};

/** The editing page on the desktop, showing dialogs at its two icon buttons. A call-out box
    closes itself when another program takes the keyboard focus, so these cases run alone. */
class PlayerPageCallOutTest : public EditorTestSupport::TimelineTest
{
protected:
    PlayerPageCallOutTest() { page.setSize (1200, 800); }

    ComposedProject project;
    RecordingPageDelegate delegate;
    PlayerPage page{ &delegate, nullptr, &project.kernel, &project.controller, nullptr, nullptr, nullptr, std::make_unique<FakeVideoContainer>() };
};
} // namespace

TEST_F (PlayerPageCallOutTest, OneCallOutAtATimeAndTheNewestStaysRecordedWhenTheOldOneGoes)
{
    GuiTestSupport::ScopedOnDesktop shown (page);
    juce::ApplicationCommandManager commands;
    delegate.mappings = commands.getKeyMappings();
    juce::StringArray dismissed;

    auto first = std::make_unique<PlainPopUp>();
    auto* firstDialog = first.get();
    page.presentPopUp (std::move (first), page.snapshotButton.get(), 300, 150, [&]
        { dismissed.add ("first"); });
    auto* firstBox = page.callOutBox;
    ASSERT_NE (firstBox, nullptr);
    EXPECT_EQ (firstDialog->getWidth(), 300);
    EXPECT_EQ (firstDialog->getHeight(), 150);
    EXPECT_EQ (&firstBox->getLookAndFeel(), &page.getLookAndFeel());

    page.presentPopUp (std::make_unique<PlainPopUp>(), page.historyButton.get(), 300, 450, [&]
        { dismissed.add ("second"); });
    auto* secondBox = page.callOutBox;
    EXPECT_NE (secondBox, firstBox);

    GuiTestSupport::flushMessages();
    EXPECT_EQ (dismissed, juce::StringArray ("first"));
    EXPECT_EQ (page.callOutBox, secondBox) << "the first dialog went after the second box opened";

    secondBox->exitModalState (0);
    GuiTestSupport::flushMessages();
    EXPECT_EQ (dismissed, juce::StringArray ({ "first", "second" }));
    EXPECT_EQ (page.callOutBox, nullptr);
}
