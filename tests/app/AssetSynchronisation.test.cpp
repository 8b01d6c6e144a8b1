#include "LibrarySyncFixture.h"

#include "app/AssetSynchronisation.h"
#include "app/OnBoardingPage.h"
#include "app/OnBoardingPageDelegate.h"
#include "project/ProjectDataController.h"
#include "services/UserData.h"

#include "GuiTestSupport.h"

using GuiTestSupport::flushMessages;
using GuiTestSupport::runUntil;

namespace
{
class RecordingOwner final : public OnBoardingPageDelegate
{
public:
    void onStart() override { ++starts; }
    void onTimeout() override { ++timeouts; }

    int starts = 0;
    int timeouts = 0;
};

/** The synchronisation between the library and a real page, as the main component wires them. */
class AssetSynchronisationTest : public LibrarySyncFixture
{
protected:
    AssetSynchronisationTest()
    {
        page.setSize (900, 600);
        manager.delegate = &synchronisation;
    }

    ~AssetSynchronisationTest() override
    {
        // Both joins come before the members are destroyed, so no thread is left using the page,
        // the owner or the project.
        synchronisation.cancelAndJoin();
        page.cancelAndJoinThreads();
    }

    bool ended() const { return owner.starts + owner.timeouts > 0; }

    /** A catalogue answer held back, so that a synchronisation is still running meanwhile. */
    void holdCatalogue (int status)
    {
        StandInServer::PathFault fault;
        fault.status = status;
        fault.delay = std::chrono::milliseconds (400);
        standIn.setPathFault (cataloguePath, fault);
    }

    static constexpr const char* cataloguePath = "api/v2/private/packages";

    UserData user;
    ProjectDataController project{ manager };
    OnBoardingPage page{ &manager, nullptr, &user, &project };
    RecordingOwner owner;
    // Declared last: it is built after the objects handed to it and destroyed before them.
    AssetSynchronisation synchronisation{ manager, page, owner, project, user };
};
} // namespace

TEST_F (AssetSynchronisationTest, HandsOverWithTheLibrarysFirstSoundUniverseWhenNothingIsMissing)
{
    copyWholeUniverse();
    // An id set beforehand: the hand-over must put the first package's id in its place without
    // adding a history entry or marking the project as unsaved.
    project.projectData.packageId = 7;

    synchronisation.start();
    ASSERT_TRUE (runUntil ([&]
        { return ended(); }));
    flushMessages();

    EXPECT_EQ (owner.starts, 1);
    EXPECT_EQ (owner.timeouts, 0);
    ASSERT_NE (manager.currentPackage, nullptr);
    EXPECT_EQ (project.projectData.packageId, manager.packages->front().id);
    EXPECT_EQ (project.history.size(), 0u);
    EXPECT_FALSE (project.needsSave);
    EXPECT_EQ (standIn.countRequests ("api/v2/private/assets"), 0);
    EXPECT_FALSE (synchronisation.isRunning());
}

TEST_F (AssetSynchronisationTest, OneAtATimeAndAnotherAfterAFailedCatalogue)
{
    holdCatalogue (500);
    synchronisation.start();
    // The first run is still held by the delayed answer, so this call must add neither a request
    // nor a second timeout.
    synchronisation.start();
    ASSERT_TRUE (runUntil ([&]
        { return ended(); }));
    flushMessages();

    EXPECT_EQ (owner.timeouts, 1);
    EXPECT_EQ (owner.starts, 0);
    EXPECT_EQ (standIn.countRequests (cataloguePath), 1);

    // Logging in again synchronises again, now with the catalogue.
    standIn.clearFaults();
    synchronisation.start();
    ASSERT_TRUE (runUntil ([&]
        { return owner.starts == 1; }));
    EXPECT_EQ (standIn.countRequests (cataloguePath), 2);
}

TEST_F (AssetSynchronisationTest, CancellingWaitsForTheLoadingThreadAndHandsNothingOver)
{
    copyWholeUniverse();
    holdCatalogue (200);
    synchronisation.start();
    // Cancelling before the request arrived would not show that the join copes with a request
    // under way.
    ASSERT_TRUE (standIn.waitForArrivals (cataloguePath, 1, std::chrono::seconds (10)));

    synchronisation.cancelAndJoin();
    EXPECT_EQ (standIn.getRequests (cataloguePath).size(), 1u);

    // The inventory did not go on to the loading, and nothing reaches the owner.
    for (int turn = 0; turn < 20; ++turn)
        flushMessages();

    EXPECT_EQ (owner.starts + owner.timeouts, 0);
    synchronisation.start();
    EXPECT_EQ (standIn.countRequests (cataloguePath), 1);
}
