#include "LibrarySyncFixture.h"
#include "OnBoardingPageTestSupport.h"

using DialogTestSupport::click;
using DialogTestSupport::flushMessages;
using GuiTestSupport::runUntil;

namespace
{
/** The page drives a real download from the stand-in; the library's own recorder is set aside. */
class OnBoardingSkipTest : public LibrarySyncFixture
{
protected:
    OnBoardingSkipTest()
    {
        // Long enough that a stalled transfer is still running when Skip is pressed.
        manager.downloader->timeoutMs = 30000;
    }

    juce::File storeFile (const char* relativePath) const { return assetsFolder().getChildFile (relativePath); }

    int fileRequests() const
    {
        const auto requests = standIn.getRequests();
        return static_cast<int> (std::count_if (requests.begin(), requests.end(), [] (const auto& r)
            { return r.path.rfind ("files/", 0) == 0; }));
    }

    OnBoardingPageHarness harness{ manager };
};
} // namespace

TEST_F (OnBoardingSkipTest, skipDropsTheRunningDownloadAndHandsOnTheFailuresSoFar)
{
    // The FX pack's sample is fetched first and fails; the package sample after it never ends.
    const auto failing = storeFile ("FX_900/fx_riser.wav");
    const auto stalled = storeFile ("101/A_drums_kick_1.wav");
    copyWholeUniverse();
    ASSERT_TRUE (failing.deleteFile() && stalled.deleteFile());
    standIn.setFileFault ("FX_900/fx_riser.wav", StandInServer::FileFault::notFound);
    standIn.setFileFault ("101/A_drums_kick_1.wav", StandInServer::FileFault::stalled);

    ASSERT_TRUE (runInventory().needsDownload);
    manager.downloadedPackages = 9; // with the FX pack done, ten packs are available

    harness.report (AssetStatus::NewAssetsAvailable, 0.0);
    click (harness.parts.updateNow);

    const auto partial = FileDownloadTask::partialFileFor (stalled);
    ASSERT_TRUE (runUntil ([&]
        { return harness.parts.skip.isVisible() && partial.getSize() > 0; }));
    const auto requestsBeforeSkip = fileRequests();
    const auto reportsBeforeSkip = harness.recorder.getReports().size();

    click (harness.parts.skip);

    EXPECT_FALSE (partial.exists());
    EXPECT_FALSE (stalled.exists());
    EXPECT_EQ (harness.parts.visibleParts(), "bar");

    // The loading runs to its end; the dropped download never reports again.
    ASSERT_TRUE (runUntil ([&]
        { return harness.recorder.hasEnded(); }));
    flushMessages();
    const auto reports = harness.recorder.getReports();
    const auto skipReport = std::find (reports.begin() + static_cast<long> (reportsBeforeSkip), reports.end(), std::make_pair (AssetStatus::DownloadingAssets, 1.0));
    ASSERT_NE (skipReport, reports.end());
    ASSERT_NE (skipReport + 1, reports.end());
    EXPECT_EQ (*(skipReport + 1), std::make_pair (AssetStatus::PreparingEngine, 0.0));

    for (auto r = skipReport + 1; r != reports.end(); ++r)
        EXPECT_NE (r->first, AssetStatus::DownloadingAssets);

    EXPECT_EQ (fileRequests(), requestsBeforeSkip);

    // The failure so far leads the list; the dropped file is only missed by the loading (status 0).
    ASSERT_FALSE (manager.initErrors.empty());
    EXPECT_EQ (manager.initErrors[0].fileName, "fx_riser.wav");
    EXPECT_EQ (manager.initErrors[0].httpCode, 404);
    EXPECT_EQ (manager.initErrors[0].packId, 900);

    for (size_t i = 1; i < manager.initErrors.size(); ++i)
        EXPECT_EQ (manager.initErrors[i].httpCode, 0) << manager.initErrors[i].fileName;

    EXPECT_FALSE (partial.exists());
    EXPECT_EQ (harness.parts.visibleParts(), "bar");

    // The pass is over: a second Skip finds nothing to drop and starts nothing.
    click (harness.parts.skip);
    EXPECT_EQ (harness.recorder.getReports().size(), reports.size());
}
