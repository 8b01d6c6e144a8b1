/*
 * Runs one synchronisation as a chain of callbacks. start() loads the catalogue on a thread,
 * takeInventory() chooses the next step, and the library's report that it is ready leads through
 * assetsAreReady() to handOver(). running is written on the message thread only, so the steps that
 * end a synchronisation are posted there. cancelled is atomic because the loading thread reads it
 * as well.
 */
#include "app/AssetSynchronisation.h"

#include "app/OnBoardingPage.h"
#include "app/OnBoardingPageDelegate.h"
#include "assets/AssetManager.h"
#include "project/ProjectDataController.h"
#include "services/UserData.h"
#include "ui/FullscreenAlert.h"
#include "ui/InitErrorsPopUp.h"

AssetSynchronisation::AssetSynchronisation (AssetManager& assets, OnBoardingPage& onBoardingPage, OnBoardingPageDelegate& pageOwner, ProjectDataController& controller, const UserData& user)
    : assetManager (assets)
    , page (onBoardingPage)
    , owner (pageOwner)
    , projectDataController (controller)
    , userData (user)
{
}

AssetSynchronisation::~AssetSynchronisation()
{
    // The loading thread uses this object's members, and a std::thread destroyed while joinable
    // terminates the program.
    cancelAndJoin();
}

void AssetSynchronisation::start()
{
    JUCE_ASSERT_MESSAGE_THREAD

    // Every synchronisation empties the library first: a second one would pull it from under the first.
    if (running || cancelled)
        return;

    // A finished synchronisation's thread has nothing left to do.
    if (loadingThread.joinable())
        loadingThread.join();

    // Stays true after the loading thread has ended: only a failed catalogue, a missing Sound
    // Universe or the hand-over clears it, so start() is refused during a download too.
    running = true;
    loadingThread = std::thread ([this]
        { assetManager.loadAssets ([this] (bool ok, int downloaded, bool needsDownload)
              { takeInventory (ok, downloaded, needsDownload); }); });
}

void AssetSynchronisation::cancelAndJoin()
{
    // Set before the join, so that an inventory arriving meanwhile starts no download and calls
    // already posted are dropped. It is not reset: start() does nothing from here on.
    cancelled = true;

    if (loadingThread.joinable())
        loadingThread.join();
}

//==============================================================================
void AssetSynchronisation::takeInventory (bool ok, int downloadedPackages, bool needsDownload)
{
    if (cancelled)
        return;

    if (!ok)
    {
        post ([this]
            {
                running = false;
                owner.onTimeout(); });
        return;
    }

    if (!needsDownload)
    {
        // Reports a download of nothing, so that the library goes on with what is on disk.
        assetManager.didDownloadSamples ({});
        return;
    }

    // With offerLimit at 10, 9 complete packs start the download at once, while 10 only bring up
    // the offer on the page.
    if (downloadedPackages < offerLimit)
        assetManager.downloadAssets();
    else
        page.notifyAssetStatus (AssetStatus::NewAssetsAvailable, 0.0);
}

//==============================================================================
void AssetSynchronisation::notifyAssetStatus (AssetStatus status, double progress)
{
    page.notifyAssetStatus (status, progress);

    if (status == AssetStatus::MissingPackages)
        post ([this]
            { stayWithoutSoundUniverse(); });
}

void AssetSynchronisation::sendDownloadSpeedData (unsigned long minutes, float speed)
{
    page.sendDownloadSpeedData (minutes, speed);
}

void AssetSynchronisation::assetsAreReady (std::vector<InitError> errors)
{
    JUCE_ASSERT_MESSAGE_THREAD
    page.assetsAreReady (errors);

    // Errors do not prevent the hand-over: for a super user it waits until the list is closed, for
    // others it goes ahead directly.
    if (errors.empty() || !userData.isSuperUser)
    {
        handOver();
        return;
    }

    showErrors (errors, [this]
        { handOver(); });
}

void AssetSynchronisation::stayWithoutSoundUniverse()
{
    running = false;

    if (userData.isSuperUser && !assetManager.initErrors.empty())
        showErrors (assetManager.initErrors, {});
}

void AssetSynchronisation::showErrors (const std::vector<InitError>& errors, std::function<void()> afterOk)
{
    // create() returns a raw pointer, which the unique_ptr below takes over. The flag keeps a list
    // closed after this object's end from calling into it, and afterOk may be empty.
    auto callback = juce::ModalCallbackFunction::create ([flag = std::weak_ptr<bool> (alive), then = std::move (afterOk)] (int)
        {
            if (! flag.expired() && then)
                then(); });

    FullscreenAlert::show (alertWindow, &page, std::make_unique<InitErrorsPopUp> (errors), errorListWidth, errorListHeight, std::unique_ptr<juce::ModalComponentManager::Callback> (callback));

    // The list stays over the page however the window is moved or resized while it is read.
    alertWindow->followParentWindow();
}

void AssetSynchronisation::handOver()
{
    post ([this]
        {
            // Cleared before the package is checked, so that start() works again after a library
            // without a Sound Universe.
            running = false;

            // The library says so when it has no Sound Universe; the editing page cannot start without one.
            if (assetManager.currentPackage == nullptr)
                return;

            // Set before onStart(), so that the owner finds the package already in the project.
            projectDataController.projectData.packageId = assetManager.currentPackage->id;
            owner.onStart(); });
}

void AssetSynchronisation::post (std::function<void()> call)
{
    juce::MessageManager::callAsync ([flag = std::weak_ptr<bool> (alive), this, call = std::move (call)]
        {
            // Both are tested when the call runs, not when it is posted, since a cancellation or
            // the destructor may come in between.
            if (! flag.expired() && ! cancelled)
                call(); });
}
