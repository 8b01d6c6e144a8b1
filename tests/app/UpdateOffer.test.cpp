#include "app/VersionCheck.h"

#include "app/LoginPage.h"
#include "services/UserData.h"

#include "services/DeploymentSettings.h"
#include "services/Server.h"

#include "DialogTestSupport.h"
#include "RecordingUrlLauncher.h"
#include "ServerAnswer.h"
#include "StandInServer.h"

using namespace GuiTestSupport;
using namespace DialogTestSupport;

namespace
{

/** Acts on the update alert once it runs modally: the test itself is inside the alert's loop then. */
class AlertDriver : private juce::Timer
{
public:
    explicit AlertDriver (std::function<void (juce::AlertWindow&)> actionToRun)
        : action (std::move (actionToRun))
    {
        // Polls every 10 ms on the message thread, which keeps ticking while the modal alert runs
        // its loop.
        startTimer (10);
    }

    // In cases without an alert the timer is still running here. It stops while the action member
    // still exists, so a late tick cannot call it.
    ~AlertDriver() override { stopTimer(); }

    // Stays false when no alert came up, which is how a test proves that nothing was offered.
    bool acted = false;

private:
    void timerCallback() override
    {
        auto* alert = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());

        // The cast yields null when nothing is modal or something else is. An alert without a
        // window peer cannot take a key yet, so the next tick tries again.
        if (alert == nullptr || !alert->isShowing() || alert->getPeer() == nullptr)
            return;

        // Stopping first limits the driver to one alert, even if the action runs messages itself.
        stopTimer();
        acted = true;
        action (*alert);
    }

    std::function<void (juce::AlertWindow&)> action;
};

/** The key as the window would receive it from the keyboard. */
void press (juce::AlertWindow& alert, int keyCode)
{
    alert.getPeer()->handleKeyPress (juce::KeyPress (keyCode));
}

class UpdateOfferTest : public DialogTest
{
protected:
    UpdateOfferTest()
    {
        DeploymentSettings settings;
        settings.apiBaseUrl = standIn.getBaseUrl();
        settings.downloadPage = "https://melodrift.example/download";
        DeploymentSettings::setCurrent (settings);
    }

    ~UpdateOfferTest() override { DeploymentSettings::setCurrent ({}); }

    StandInServer standIn{ {} };
    RecordingUrlLauncher launcher;
};
} // namespace

TEST_F (UpdateOfferTest, escapeChoosesLaterAndTheProgramRunsOn)
{
    juce::String message;
    AlertDriver driver ([&] (juce::AlertWindow& alert)
        {
        message = alert.getDescription();
        EXPECT_EQ (alert.getName(), "Update Available");
        EXPECT_EQ (alert.getNumButtons(), 2);
        EXPECT_NE (findButton (alert, "Download"), nullptr);
        EXPECT_NE (findButton (alert, "Later"), nullptr);
        snapshot (alert, "update-offer");
        press (alert, juce::KeyPress::escapeKey); });

    // Returns once the driver has dismissed the alert, so the results can be checked right after
    // it.
    VersionCheck::offer ("1.5");

    EXPECT_TRUE (driver.acted);
    EXPECT_EQ (message, "Update Available. A new version (1.5) of Melodrift is available! Would you like to download it now?");
    EXPECT_TRUE (launcher.opened.isEmpty());
    EXPECT_FALSE (juce::MessageManager::getInstance()->hasStopMessageBeenSent());
}

TEST_F (UpdateOfferTest, returnChoosesDownloadWhichOpensTheDownloadPageAndQuits)
{
    AlertDriver driver ([] (juce::AlertWindow& alert)
        { press (alert, juce::KeyPress::returnKey); });

    VersionCheck::offer ("2.0 beta");

    EXPECT_TRUE (driver.acted);
    EXPECT_EQ (launcher.opened, juce::StringArray ("https://melodrift.example/download"));
    EXPECT_TRUE (juce::MessageManager::getInstance()->hasStopMessageBeenSent());
}

TEST_F (UpdateOfferTest, onlyANewerBuildFromTheServerIsOffered)
{
    struct Case
    {
        const char* what;
        std::optional<StandInServer::PathFault> answer;
        bool offered;
    };

    // Only the build field counts, and only as text: neither a version of 9 nor a build given as a
    // number raises an offer.
    const Case cases[] = {
        { "a newer build", serverAnswer (200, R"({"build":"1.4.1"})"), true },
        { "the same build", std::nullopt, false },
        { "no build", serverAnswer (200, R"({"version":"9"})"), false },
        { "a build that is not a text", serverAnswer (200, R"({"build":9})"), false },
        { "a server error", serverAnswer (500), false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Drops the answer set by the previous case, or the case without its own answer would
        // reuse it.
        standIn.clearFaults();

        if (c.answer.has_value())
            standIn.setPathFault ("api/latest_version", *c.answer);

        juce::String offered;
        AlertDriver driver ([&] (juce::AlertWindow& alert)
            {
            offered = alert.getDescription();
            press (alert, juce::KeyPress::escapeKey); });

        {
            Server server;
            VersionCheck::start (server);
        } // waits for the answer, which posts any offer

        ASSERT_TRUE (runUntil ([&]
            { return standIn.countRequests ("api/latest_version") > 0; }));
        // The posted offer runs in here, including its modal alert, so the driver has acted by the
        // next check.
        flushMessages();
        standIn.clearRecord();

        EXPECT_EQ (driver.acted, c.offered);
        EXPECT_EQ (offered.contains ("(1.4.1)"), c.offered);
    }
}

TEST_F (UpdateOfferTest, theLoginPageStartsTheCheckOnceItIsBuilt)
{
    standIn.setPathFault ("api/latest_version", serverAnswer (200, R"({"build":"1.5"})"));
    juce::String offered;
    AlertDriver driver ([&] (juce::AlertWindow& alert)
        {
        offered = alert.getDescription();
        press (alert, juce::KeyPress::escapeKey); });

    Server server;
    UserData user;
    LoginPage page (nullptr, nullptr, &user, nullptr, &server, nullptr);
    EXPECT_EQ (standIn.countRequests ("api/latest_version"), 0); // posted, not made in the constructor

    // Turning the message loop lets the posted check start, its answer arrive and the alert open
    // and close.
    ASSERT_TRUE (runUntil ([&]
        { return driver.acted; }));
    flushMessages();
    EXPECT_TRUE (offered.contains ("(1.5)"));
    EXPECT_EQ (standIn.countRequests ("api/latest_version"), 1);
}
