#include "app/Alert.h"

#include "GuiTestSupport.h"

#include <thread>

using namespace GuiTestSupport;

namespace
{
juce::AlertWindow* shownBox (const juce::String& title)
{
    return dynamic_cast<juce::AlertWindow*> (findDesktopComponent ([&] (juce::Component& c)
        { return c.getName() == title && c.isVisible(); }));
}
} // namespace

using AlertTest = DesktopTest;

TEST_F (AlertTest, ShowsEachAlertOfAnyThreadInAWarningBoxTitledAfterItsType)
{
    Alert alert;
    std::thread worker ([&alert]
        {
            alert.show (AlertBase::AlertType::JsonError, "File : a/b.wav");
            alert.show (AlertBase::AlertType::UnknownSampleType, juce::CharPointer_UTF8 ("File : caf\xc3\xa9.wav / type : mystery").getAddress()); });
    worker.join();

    ASSERT_TRUE (runUntil ([]
        { return shownBox ("Json Error") != nullptr && shownBox ("Unknow Sample Type") != nullptr; }));

    auto* box = shownBox ("Unknow Sample Type");
    snapshot (*box, "unknown_sample_type");
    EXPECT_TRUE (box->isCurrentlyModal());

    for (const auto* title : { "Unknow Sample Type", "Json Error" })
        if (auto* shown = shownBox (title))
            shown->exitModalState (0);

    flushMessages();
}
