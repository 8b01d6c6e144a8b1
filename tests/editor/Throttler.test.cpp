/*
 * Checks that a burst of triggers ends in one callback, whose flag is true if one of the triggers
 * passed true. Two tests call timerCallback by hand to avoid waiting; one lets the message loop
 * fire the real timer.
 */
#include "editor/Throttler.h"

#include "GuiTestSupport.h"

#include <vector>

namespace
{
class ThrottlerTest : public GuiTestSupport::GuiTest
{
protected:
    // Declared before throttler, whose callback writes to it, so it is destroyed after it.
    std::vector<bool> calls;
    Throttler throttler{ [this] (bool flag)
        { calls.push_back (flag); },
        500 };
};
} // namespace

TEST_F (ThrottlerTest, EachTriggerRestartsTheFullDelayAndTheFiringCarriesEveryFlagOfTheBurst)
{
    for (const auto flag : { true, false, false })
    {
        throttler.trigger (flag);
        EXPECT_TRUE (throttler.isTimerRunning());
        EXPECT_EQ (throttler.getTimerInterval(), 500);
    }

    EXPECT_TRUE (calls.empty());
    throttler.timerCallback();

    EXPECT_EQ (calls, std::vector<bool> ({ true }));
    EXPECT_FALSE (throttler.isTimerRunning()) << "fires once";
    EXPECT_FALSE (throttler.pending);

    // The next burst starts from its own flag.
    throttler.trigger (false);
    throttler.timerCallback();
    EXPECT_EQ (calls, std::vector<bool> ({ true, false }));
}

TEST_F (ThrottlerTest, FiresOnceOnTheMessageLoopAfterTheLastTrigger)
{
    throttler.delayMs = 20;
    throttler.trigger (true);
    throttler.trigger (false);

    ASSERT_TRUE (GuiTestSupport::runUntil ([this]
        { return !calls.empty(); }));
    // Waits three more delays of 20 ms, so that a repeated firing would add a second entry.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (60);
    EXPECT_EQ (calls, std::vector<bool> ({ true }));
}

TEST_F (ThrottlerTest, WithoutACallbackTheFlagStaysPending)
{
    throttler.callback = nullptr;
    throttler.trigger (true);
    // With no callback to receive the flag, the firing must not clear it.
    throttler.timerCallback();
    EXPECT_TRUE (throttler.pending);
}
