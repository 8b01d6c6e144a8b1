/*
 * Feeds asset status and speed reports to an onboarding page and checks which parts are visible,
 * what the status line says and what is painted. The pages sit on an asset library inside a
 * temporary folder, and a harness gives access to the page, its parts and a recorder of the
 * reports. What a page shows depends on the reports before as well as the latest one, so the order
 * of reports matters and loops over separate cases build a fresh harness. Updates that travel as
 * messages are flushed before they are checked.
 */
#include "OnBoardingPageTestSupport.h"
#include "RecordingAlert.h"
#include "TemporaryFolder.h"
#include "app/OnBoardingText.h"
#include "ui/ColorProperties.h"

using namespace GuiTestSupport;
using DialogTestSupport::click;
using DialogTestSupport::flushMessages;

namespace
{
/** Pages over an asset library that has no server. */
class OnBoardingPageTest : public GuiTest
{
protected:
    // The order of these members matters: the library is built from the folder and the alert, the
    // harness from the library, and the last two are references into the harness. Destruction runs
    // the other way round.
    TemporaryFolder root;
    RecordingAlert alert;
    AssetManager assets{ root.getChildFile ("Assets").getFullPathName().toStdString(), nullptr, alert };
    OnBoardingPageHarness harness{ assets };
    OnBoardingPage& page = harness.page;
    OnBoardingPageParts& parts = harness.parts;
};
} // namespace

TEST_F (OnBoardingPageTest, aNewPageShowsOnlyItsArtworkAndTheCheckingLine)
{
    // A page makes itself the library's delegate while it is being built, replacing whichever page
    // held that place.
    OnBoardingPage another{ &assets, nullptr, nullptr, nullptr };
    EXPECT_EQ (assets.delegate, &another);

    EXPECT_EQ (parts.visibleParts(), "");
    EXPECT_TRUE (parts.statusLineReads ("Checking for new music content to import", true));
    snapshot (page, "checking");
}

TEST_F (OnBoardingPageTest, theStatusLineFollowsEveryStage)
{
    // Covers the enum values 0 to 7 by number, so a status added beyond 7 is not tested until this
    // bound is raised.
    for (int value = 0; value <= 7; ++value)
    {
        SCOPED_TRACE (value);
        const auto status = static_cast<AssetStatus> (value);
        harness.report (status, 0.5);
        // Expected texts come from OnBoardingText, so this checks that the page follows the
        // status, not the wording itself.
        EXPECT_TRUE (parts.statusLineReads (OnBoardingText::statusText (status), OnBoardingText::animatesDots (status)));
        EXPECT_EQ (parts.visibleParts().contains ("panel"), status == AssetStatus::NewAssetsAvailable);
    }
}

TEST_F (OnBoardingPageTest, downloadReportsBringTheBarThenSkipOnceTenPacksAreAvailable)
{
    // One report and the parts that should be visible after it, as names separated by spaces.
    struct Step
    {
        AssetStatus status;
        double progress;
        const char* visible;
    };

    using S = AssetStatus;
    // The steps run in sequence on one page and build on each other: the same status at 0.1 and at
    // 0.2 gives different parts because the bar is already there the second time.
    const Step steps[] = {
        { S::PreparingDownload, 1.0, "" },
        { S::DownloadingAssets, 0.1, "bar speed" }, // the first report brings the bar only
        { S::DownloadingAssets, 0.2, "bar speed skip" },
        { S::DownloadingAssets, 1.0, "bar speed skip" }, // hidden at 1.0, shown again by the same report
        { S::PreparingEngine, 0.0, "bar" },
        { S::PreparingEngine, 0.5, "bar" },
        { S::LaunchingApp, 1.0, "bar" },
    };

    // The two counts sit on either side of the threshold for offering Skip.
    for (const auto packs : { 10, 9 })
    {
        SCOPED_TRACE (packs);
        // Starts from a page without earlier reports, as the bar left by the first run would
        // change what the first steps show.
        OnBoardingPageHarness fresh (assets);
        assets.downloadedPackages = packs;

        for (const auto& step : steps)
        {
            fresh.report (step.status, step.progress);
            // With 9 packs the table's "bar speed skip" becomes "bar speed"; the blank is removed
            // together with the word so the strings match exactly.
            const auto expected = packs >= 10 ? juce::String (step.visible) : juce::String (step.visible).replace (" skip", "");
            EXPECT_EQ (fresh.parts.visibleParts(), expected) << static_cast<int> (step.status) << " " << step.progress;
        }
    }
}

TEST_F (OnBoardingPageTest, preparingTheEngineAfterTheOfferShowsTheBarWithoutTheSpeedLine)
{
    harness.report (AssetStatus::NewAssetsAvailable, 0.0);
    EXPECT_EQ (parts.visibleParts(), "panel");

    // The bar appears even at progress 0.0 and without a download before it, which sets this stage
    // apart from MissingPackages at zero.
    harness.report (AssetStatus::PreparingEngine, 0.0);
    EXPECT_EQ (parts.visibleParts(), "bar");
    EXPECT_TRUE (parts.statusLineReads ("Preparing Melodrift engine", true));
}

TEST_F (OnBoardingPageTest, missingPackagesLeaveTheStatusLineAloneWithoutABarAtZero)
{
    // The library found no usable Sound Universe after its loading, with Skip on show before.
    assets.downloadedPackages = 12;
    harness.report (AssetStatus::DownloadingAssets, 0.4);
    // The second report is needed: the first brings the bar, and Skip follows with the next one.
    harness.report (AssetStatus::DownloadingAssets, 0.5);
    harness.report (AssetStatus::PreparingEngine, 0.5);
    ASSERT_EQ (parts.visibleParts(), "bar");

    harness.report (AssetStatus::MissingPackages, 0.0);
    EXPECT_EQ (parts.visibleParts(), "");
    EXPECT_TRUE (parts.statusLineReads (OnBoardingText::statusText (AssetStatus::MissingPackages), false));

    const auto image = snapshot (page, "missing_packages");
    // Checks the painted pixels as well as the visibility flags, so leftovers of the bar in the
    // picture would be noticed.
    EXPECT_LT (brightestChannelIn (image, parts.bar.getBounds()), 0x60) << "nothing drawn where the bar was";
}

TEST_F (OnBoardingPageTest, theOfferNamesTheContentAndItsSizeWithAnEmptyStatusLine)
{
    assets.newPackages = 3;
    assets.updatedPackages = 1;
    // 250 * 1024 * 1024 bytes.
    assets.downloadBytes = 262144000;

    // Brings up the bar and the speed line first, so the check below shows that the offer takes
    // them away.
    harness.report (AssetStatus::DownloadingAssets, 0.1);
    harness.report (AssetStatus::NewAssetsAvailable, 0.0);

    EXPECT_EQ (parts.visibleParts(), "panel");
    EXPECT_EQ (parts.description.getText(), OnBoardingText::newContentDescription (3, 1, 262144000));
    EXPECT_TRUE (parts.statusLineReads ("", false));
    snapshot (page, "new-content");

    harness.report (AssetStatus::PreparingDownload, 1.0);
    EXPECT_EQ (parts.visibleParts(), "");
    EXPECT_TRUE (parts.statusLineReads ("Getting new music content ready for download", true));
}

TEST_F (OnBoardingPageTest, eachOfferIsAnsweredOnce)
{
    // The button pressed first and the status that must be the first report after the offer.
    struct Case
    {
        const char* first;
        AssetStatus started;
    };

    // Without a catalogue "Update Now" finds nothing to fetch: its pass ends at once and the loading follows.
    const Case cases[] = { { "Update Now", AssetStatus::PreparingDownload }, { "Remind me later", AssetStatus::PreparingEngine } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.first);
        OnBoardingPageHarness fresh (assets);
        fresh.report (AssetStatus::NewAssetsAvailable, 0.0);

        auto& chosen = juce::String (c.first) == "Update Now" ? fresh.parts.updateNow : fresh.parts.remindLater;
        // Finds the other button by comparing addresses, so both references must point at the
        // parts themselves and not at copies.
        auto& other = &chosen == &fresh.parts.updateNow ? fresh.parts.remindLater : fresh.parts.updateNow;
        click (chosen);
        // A repeated click and a click on the other button must both have no effect; the report
        // counts below would show a second start.
        click (chosen);
        click (other);
        EXPECT_FALSE (chosen.isEnabled());
        EXPECT_FALSE (other.isEnabled());

        // The work reports from its own thread, so the message loop runs until the loading stage
        // has been seen.
        ASSERT_TRUE (runUntil ([&]
            { return fresh.recorder.count (AssetStatus::PreparingEngine) > 0; }));
        fresh.page.cancelAndJoinThreads(); // waits for the work the click started
        // Delivers what was posted before the thread ended, so the counts below are final.
        flushMessages();

        const auto reports = fresh.recorder.getReports();
        ASSERT_GE (reports.size(), 2u);
        // Index 0 is the offer reported by the test; index 1 is the first reaction to the click.
        EXPECT_EQ (reports[1].first, c.started);
        EXPECT_EQ (fresh.recorder.count (AssetStatus::PreparingDownload), c.started == AssetStatus::PreparingDownload ? 1 : 0);
        EXPECT_EQ (fresh.recorder.count (AssetStatus::PreparingEngine), 1);
        EXPECT_EQ (fresh.parts.visibleParts(), "bar");
    }

    // A later offer can be answered again.
    harness.report (AssetStatus::NewAssetsAvailable, 0.0);
    click (parts.remindLater);
    // The click disabled both buttons, and a new offer has to enable them again.
    harness.report (AssetStatus::NewAssetsAvailable, 0.0);
    EXPECT_TRUE (parts.updateNow.isEnabled());
    EXPECT_TRUE (parts.remindLater.isEnabled());
}

TEST_F (OnBoardingPageTest, theSpeedLineIsPostedOnlyWhenItsTextsChange)
{
    struct Step
    {
        unsigned long minutes;
        float speed;
        const char* minutesText;
        const char* speedText;
    };

    // The minutes are shown one higher than given, so 0 reads "1" and 12 reads "13". The speed
    // keeps four characters: 123.4 becomes "123." with its point, and 1234.5 becomes "1234".
    const Step steps[] = { { 0, 4.0f, "1", "4.00" }, { 12, 1.92f, "13", "1.92" }, { 0, 123.4f, "1", "123." }, { 0, 1234.5f, "1", "1234" } };

    for (const auto& step : steps)
    {
        page.sendDownloadSpeedData (step.minutes, step.speed);
        flushMessages();
        EXPECT_EQ (parts.speed.minutesText, step.minutesText);
        EXPECT_EQ (parts.speed.speedText, step.speedText);
    }

    // The same texts again: nothing is posted, so what the label holds stays.
    parts.speed.minutesText = "untouched";
    // These values give "1" and "1234", the same as the last step, so an update would overwrite
    // the marker.
    page.sendDownloadSpeedData (0, 1234.5f);
    flushMessages();
    EXPECT_EQ (parts.speed.minutesText, "untouched");

    // The speed text is still "1234"; a change in the minutes alone is enough to post both.
    page.sendDownloadSpeedData (1, 1234.5f);
    flushMessages();
    EXPECT_EQ (parts.speed.minutesText, "2");
}

TEST_F (OnBoardingPageTest, theBarShowsTheReportedProgress)
{
    // Above the threshold of ten, so Skip is expected along with the bar after the second report.
    assets.downloadedPackages = 12;
    ASSERT_TRUE (parts.statusLineReads ("Checking for new music content to import", true));

    // Both before the page's timer runs again, so the line and the bar change together.
    page.notifyAssetStatus (AssetStatus::DownloadingAssets, 0.1);
    page.notifyAssetStatus (AssetStatus::DownloadingAssets, 0.4);
    page.sendDownloadSpeedData (2, 3.5f);
    ASSERT_TRUE (parts.statusLineReads ("Downloading assets", true));
    flushMessages();
    EXPECT_EQ (parts.visibleParts(), "bar speed skip");

    const auto image = snapshot (page, "downloading");
    const auto bar = parts.bar.getBounds();
    const auto middle = bar.getCentreY();

    // 40 % of the 495-pixel bar is filled (the stripes lighten the fill a little).
    EXPECT_TRUE (pixelIs (image, bar.getX() + 150, middle + 10, ColorProperties::electricBlue, 60));
    // The fill ends at 495 * 0.4 = 198 pixels, so 150 lies inside it and 230 beyond it. The empty
    // part has no stripes, which allows the much tighter tolerance.
    EXPECT_TRUE (pixelIs (image, bar.getX() + 230, middle + 10, ColorProperties::deepBlue700, 2));
    // The 2 minutes sent above read as 3, by the same rounding up as in the speed line test.
    EXPECT_EQ (parts.speed.getDisplayText(), "3 minutes left | 3.50 Mo/s");
}
