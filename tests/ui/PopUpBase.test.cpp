/*
 * Checks the title line of a pop-up and the moment at which its onDestroyed callback runs. A
 * derived pop-up and its member both write to one log, so the order of the entries shows the order
 * of destruction.
 */
#include "ui/PopUpBase.h"

#include "ui/DesignProperties.h"

#include "GuiTestSupport.h"

#include <vector>

namespace
{
class PopUpBaseTest : public GuiTestSupport::GuiTest
{
};

struct Witness
{
    // A reference, so the entry outlives the pop-up; the log must be created before it.
    std::vector<std::string>& log;
    ~Witness() { log.push_back ("derived member"); }
};

/** A dialog that records the order in which things go away. */
class RecordingPopUp : public PopUpBase
{
public:
    explicit RecordingPopUp (std::vector<std::string>& log)
        : PopUpBase ("Title")
        , witness{ log }
    {
        // By the time this runs the derived members are gone, so it may use only the base's
        // titleLabel and the outside log.
        onDestroyed = [this, &log]
        {
            log.push_back (titleLabel != nullptr && titleLabel->getText() == "Title" ? "destroyed with title" : "destroyed without title");
        };
    }

private:
    Witness witness;
};
} // namespace

TEST_F (PopUpBaseTest, OnDestroyedRunsOnceAfterTheDerivedMembersWhileTheTitleExists)
{
    std::vector<std::string> log;
    std::make_unique<RecordingPopUp> (log).reset();

    EXPECT_EQ (log, (std::vector<std::string>{ "derived member", "destroyed with title" }));
}

TEST_F (PopUpBaseTest, EmptyOnDestroyedIsNotCalled)
{
    // Calling an empty std::function throws, so the callback has to be tested before it is called.
    auto popUp = std::make_unique<PopUpBase> ("Plain");
    EXPECT_NO_THROW (popUp.reset());
}

TEST_F (PopUpBaseTest, TitleLineSpansTheTopInTheSubtitleFont)
{
    PopUpBase popUp ("Export project");
    popUp.setSize (312, 254);

    ASSERT_EQ (popUp.getNumChildComponents(), 1);
    auto* title = dynamic_cast<juce::Label*> (popUp.getChildComponent (0));
    ASSERT_NE (title, nullptr);
    EXPECT_TRUE (title->isVisible());
    EXPECT_EQ (title->getText(), "Export project");
    EXPECT_EQ (title->getBounds(), juce::Rectangle<int> (0, 6, 312, 40));
    EXPECT_EQ (title->getJustificationType(), juce::Justification::centred);
    EXPECT_FLOAT_EQ (title->getFont().getHeight(), 18.0f);
    EXPECT_EQ (title->getFont().getTypefaceStyle(), "Semi Bold");
}
