#pragma once

#include "assets/AssetManagerDelegate.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

class AssetManager;
class FullscreenAlert;
class OnBoardingPage;
class OnBoardingPageDelegate;
class ProjectDataController;
struct UserData;

/**
    The asset synchronisation that follows an accepted login, up to the hand-over to the editing
    page: the catalogue and the inventory on a loading thread, then either the download at once
    (fewer than 10 packs complete on disk), the offer of the new content on the onboarding page
    (10 or more), or the loading of what is on disk. When the library is ready, a super user is
    shown the files that failed, in a window kept over the page while the page's window is moved
    or resized; then the project takes the library's current Sound Universe and the owner hears
    onStart. A catalogue that cannot be had makes the owner hear onTimeout. A library without a
    usable Sound Universe never hands over: the page keeps saying so, and a super user is shown
    the files that failed.

    It is the asset library's delegate and passes every report on to the onboarding page, which
    shows them.

    One synchronisation at a time. The loading thread is owned: cancelAndJoin() drops whatever is
    still to be handed over and waits for it; the owner calls it before the library goes. Every
    referenced object must outlive this one. Message thread, except the reports.
*/
class AssetSynchronisation : public AssetManagerDelegate
{
public:
    AssetSynchronisation (AssetManager& assetManager, OnBoardingPage& page, OnBoardingPageDelegate& owner, ProjectDataController& projectDataController, const UserData& userData);
    ~AssetSynchronisation() override;

    /** Starts a synchronisation unless one is running. */
    void start();

    bool isRunning() const noexcept { return running; }

    /** Nothing more is handed over or started; waits for the loading thread. */
    void cancelAndJoin();

    //==============================================================================
    /** Any thread. */
    void notifyAssetStatus (AssetStatus status, double progress) override;
    /** Any thread. */
    void sendDownloadSpeedData (unsigned long minutes, float speed) override;
    void assetsAreReady (std::vector<InitError> errors) override;

    /** Packs complete on disk from which new content is offered rather than downloaded at once. */
    static constexpr int offerLimit = 10;

    /** The size of the failed-files pop-up. */
    static constexpr int errorListWidth = 400;
    static constexpr int errorListHeight = 480;

private:
    void takeInventory (bool ok, int downloadedPackages, bool needsDownload);
    void stayWithoutSoundUniverse();
    void showErrors (const std::vector<InitError>& errors, std::function<void()> afterOk);
    void handOver();
    /** Runs call on the message thread, unless this object is gone or cancelled by then. */
    void post (std::function<void()> call);

    AssetManager& assetManager;
    OnBoardingPage& page;
    OnBoardingPageDelegate& owner;
    ProjectDataController& projectDataController;
    const UserData& userData;

    std::thread loadingThread;
    bool running = false;
    std::atomic<bool> cancelled{ false };
    std::unique_ptr<FullscreenAlert> alertWindow;
    std::shared_ptr<bool> alive = std::make_shared<bool> (true);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AssetSynchronisation)
};
