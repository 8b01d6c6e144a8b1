#pragma once

#include "app/OnBoardingPageDelegate.h"
#include "assets/AssetManagerDelegate.h"
#include "ui/AnimatedProgressBar.h"
#include "ui/DownloadSpeedLabel.h"
#include "ui/LoadingLabel.h"
#include "ui/Page.h"

#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class ProjectDataController;
struct UserData;

/**
    The page shown while the asset library synchronises after the login: a status line with
    animated dots, a progress bar, and while files download a line with the time left and the
    speed. When the inventory finds new content while 10 or more packs are complete on disk, a
    panel offers to download it ("Update Now") or to go on with what is on disk ("Remind me
    later"); during a download that leaves 10 or more packs available, "Skip" drops the rest.

    It is the asset library's delegate from construction on. Reports come from any thread: their
    texts and progress are kept under a lock and copied into the status line and the bar by the
    page's 100 ms timer; every change of a child is posted to the message thread, in report order.

    Each panel button acts once per offer and Skip once per download pass. The buttons' work runs
    on one thread the page owns; cancelAndJoinThreads() waits for it, and the owner calls it before
    the asset library goes. Message thread, except the two reporting operations.
*/
class OnBoardingPage : public Page, public AssetManagerDelegate, private juce::Timer
{
public:
    /** Every pointer must outlive the page; assetManager must not be null. */
    OnBoardingPage (AssetManager* assetManager, AudioKernel* audioKernel, UserData* userData, ProjectDataController* projectDataController);
    ~OnBoardingPage() override;

    void resized() override;

    //==============================================================================
    /** Any thread. */
    void notifyAssetStatus (AssetStatus status, double progress) override;

    /** Any thread; the speed line is posted only when its texts change. */
    void sendDownloadSpeedData (unsigned long minutes, float speed) override;

    /** The library is complete; the hand-over to the editing page belongs to the owner. */
    void assetsAreReady (std::vector<InitError> errors) override;

    /** Makes the buttons inert and waits for the work they started. Message thread. */
    void cancelAndJoinThreads();

    /** Receives onStart and onTimeout; not owned, null until the owner sets it. */
    OnBoardingPageDelegate* delegate = nullptr;

private:
    void timerCallback() override;

    void applyReport (AssetStatus status, double reportedProgress);
    void showNewContentPanel();
    void setNewContentPanelVisible (bool visible);
    int countAvailablePacks() const;
    void answerNewContent (bool downloadNow);
    void skipDownloads();
    void startButtonThread (std::function<void()> work);
    void showSpeedTexts();

    ProjectDataController* projectDataController;
    UserData* userData;

    /** The value the bar shows; written on the message thread only. */
    double progress = 0.0;

    std::unique_ptr<LoadingLabel> statusLabel;
    std::unique_ptr<DownloadSpeedLabel> downloadSpeedLabel;
    std::unique_ptr<AnimatedProgressBar> progressBar;
    std::unique_ptr<juce::TextButton> skipButton;
    std::unique_ptr<juce::Label> newAssetsLabel;
    std::unique_ptr<juce::Label> newAssetsDescriptionLabel;
    std::unique_ptr<juce::DrawableButton> remindLaterButton;
    std::unique_ptr<juce::DrawableButton> updateNowButton;

    /** Made on the message thread, copied by the reporting threads into what they post. */
    const juce::Component::SafePointer<OnBoardingPage> self{ this };

    /** Written by the reporting threads, read by the timer and the posted calls. */
    std::mutex reportLock;
    juce::String statusText;
    bool showLoadingDots = false;
    double reportedProgress = 0.0;
    juce::String minutesLeftText;
    juce::String downloadSpeedText;

    bool newContentAnswered = false;
    bool cancelled = false;
    std::thread buttonThread;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OnBoardingPage)
};
