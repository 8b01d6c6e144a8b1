/*
 * Shows the progress of checking, downloading and preparing assets, and lets the user skip
 * downloads or answer an offer of new content. The asset manager reports through notifyAssetStatus
 * and sendDownloadSpeedData, which store the texts and progress under reportLock and post a
 * message; components are then changed on the message thread. The status text and progress travel
 * separately, picked up by a timer every 100 ms. Work started by the two offer buttons runs on one
 * button thread, which is joined before it is reused and before the page is destroyed.
 */
#include "app/OnBoardingPage.h"

#include "app/OnBoardingPageLayout.h"
#include "app/OnBoardingText.h"
#include "assets/AssetManager.h"
#include "ui/ColorProperties.h"
#include "ui/DesignProperties.h"
#include "ui/ResourceIcon.h"

namespace
{
/** Packs available on disk before a download may be skipped. */
constexpr int packsNeededToSkip = 10;

void setIcon (juce::DrawableButton& button, const char* resourceName)
{
    // A local image is enough, since the button keeps its own copy.
    juce::DrawableImage icon;
    icon.setImage (ResourceIcon::getImage (resourceName));
    button.setImages (&icon);
    button.getProperties().set ("iconOnRight", true);
}
} // namespace

OnBoardingPage::OnBoardingPage (AssetManager* assets, AudioKernel* kernel, UserData* user, ProjectDataController* controller)
    : Page (assets, kernel)
    , projectDataController (controller)
    , userData (user)
    , statusLabel (std::make_unique<LoadingLabel>())
    , downloadSpeedLabel (std::make_unique<DownloadSpeedLabel>())
    , progressBar (std::make_unique<AnimatedProgressBar> (progress))
    , skipButton (std::make_unique<juce::TextButton> ("Skip"))
    , newAssetsLabel (std::make_unique<juce::Label> ("newAssetsLabel", "New Sound Universes Available"))
    , newAssetsDescriptionLabel (std::make_unique<juce::Label> ("newAssetsDescriptionLabel", juce::String()))
    , remindLaterButton (std::make_unique<juce::DrawableButton> ("Remind me later", juce::DrawableButton::ImageFitted))
    , updateNowButton (std::make_unique<juce::DrawableButton> ("Update Now", juce::DrawableButton::ImageFitted))
{
    jassert (assetManager != nullptr);

    // The look-and-feel draws a fitted button's name with its icon; a button-background style
    // would show the icon alone.
    setIcon (*remindLaterButton, "arrow_right_png");
    setIcon (*updateNowButton, "download_png");

    for (auto* child : std::initializer_list<juce::Component*>{ statusLabel.get(), downloadSpeedLabel.get(), progressBar.get(), skipButton.get(), newAssetsLabel.get(), newAssetsDescriptionLabel.get(), remindLaterButton.get(), updateNowButton.get() })
        addAndMakeVisible (child);

    startTimer (100);
    // From here on the manager's reports come to this page.
    assetManager->delegate = this;

    logoImage->setVisible (true);
    progressBar->setVisible (false);
    downloadSpeedLabel->setVisible (false);
    skipButton->setVisible (false);

    newAssetsLabel->setJustificationType (juce::Justification::centred);
    newAssetsLabel->setFont (DesignProperties::getFont (DesignProperties::FontType::Headline));
    newAssetsDescriptionLabel->setJustificationType (juce::Justification::centred);
    newAssetsDescriptionLabel->setColour (juce::Label::textColourId, ColorProperties::grey);
    remindLaterButton->setColour (juce::DrawableButton::backgroundColourId, ColorProperties::highlightedItemColor);
    setNewContentPanelVisible (false);

    statusText = OnBoardingText::statusText (AssetStatus::CheckingAssets);
    showLoadingDots = true;

    skipButton->onClick = [this]
    { skipDownloads(); };
    remindLaterButton->onClick = [this]
    { answerNewContent (false); };
    updateNowButton->onClick = [this]
    { answerNewContent (true); };
}

// The thread is joined while the page is still whole.
OnBoardingPage::~OnBoardingPage()
{
    cancelAndJoinThreads();
    stopTimer();
}

// The flag makes later clicks do nothing, so no new thread can start after the join. Work already
// running is not interrupted by it: the call blocks until that work returns.
void OnBoardingPage::cancelAndJoinThreads()
{
    cancelled = true;

    if (buttonThread.joinable())
        buttonThread.join();
}

//==============================================================================
void OnBoardingPage::resized()
{
    const auto layout = OnBoardingPageLayout::forSize (getWidth(), getHeight());
    backgroundImage->setBounds (layout.background);
    logoImage->setBounds (layout.logo);
    statusLabel->setBounds (layout.status);
    downloadSpeedLabel->setBounds (layout.downloadSpeed);
    progressBar->setBounds (layout.progressBar);
    skipButton->setBounds (layout.skipButton);
    newAssetsLabel->setBounds (layout.newAssetsTitle);
    newAssetsDescriptionLabel->setBounds (layout.newAssetsDescription);
    remindLaterButton->setBounds (layout.remindLaterButton);
    updateNowButton->setBounds (layout.updateNowButton);
}

// Copies the shared values under the lock and touches the label only after releasing it, so a
// reporting thread is not held up by the interface. This is the one place where reportedProgress
// becomes the progress that the bar was given.
void OnBoardingPage::timerCallback()
{
    juce::String text;
    bool dots = false;

    {
        const std::lock_guard<std::mutex> guard (reportLock);
        text = statusText;
        dots = showLoadingDots;
        progress = reportedProgress;
    }

    statusLabel->animateDots = dots;
    statusLabel->setText (text + " ", juce::dontSendNotification);
}

//==============================================================================
void OnBoardingPage::notifyAssetStatus (AssetStatus status, double newProgress)
{
    {
        const std::lock_guard<std::mutex> guard (reportLock);
        statusText = OnBoardingText::statusText (status);
        showLoadingDots = OnBoardingText::animatesDots (status);
        reportedProgress = newProgress;
    }

    // The page may be gone by the time the message is delivered, hence the check on arrival.
    // Status and progress are captured by value, so each report is applied with its own numbers
    // even if newer ones have been stored since.
    juce::MessageManager::callAsync ([page = self, status, newProgress]
        {
                                         if (page != nullptr)
                                             page->applyReport (status, newProgress); });
}

// Derives from one report which components are visible. For example, a first download report of
// 0.1 finds no bar and only shows it together with the speed label; the next, at 0.2, finds the
// bar and also shows Skip if at least 10 packs are available. The bar's state must therefore be
// read before it is changed.
void OnBoardingPage::applyReport (AssetStatus status, double reported)
{
    // Skip needs a bar that was already showing: the first download report only brings the bar.
    const auto barWasVisible = progressBar->isVisible();
    const auto loading = status == AssetStatus::DownloadingAssets || status == AssetStatus::PreparingEngine;

    if (loading && reported < 1.0 && !barWasVisible)
    {
        progressBar->setVisible (true);
        downloadSpeedLabel->setVisible (status == AssetStatus::DownloadingAssets);
    }

    if (status == AssetStatus::PreparingEngine)
    {
        downloadSpeedLabel->setVisible (false);
        skipButton->setVisible (false);
    }

    if (reported == 1.0)
        skipButton->setVisible (false);

    // Nothing is under way any more: a bar would stand at 0 %.
    if (status == AssetStatus::MissingPackages)
    {
        progressBar->setVisible (false);
        downloadSpeedLabel->setVisible (false);
        skipButton->setVisible (false);
    }

    if (status == AssetStatus::DownloadingAssets && barWasVisible && countAvailablePacks() >= packsNeededToSkip)
        skipButton->setVisible (true);

    // The offer lasts only until the next report: a different status hides the panel again.
    if (status == AssetStatus::NewAssetsAvailable)
        showNewContentPanel();
    else
        setNewContentPanelVisible (false);
}

// Adds the manager's count to the packs the downloader has finished, so 7 and 3 reach the 10
// needed to skip. The downloader must exist.
int OnBoardingPage::countAvailablePacks() const
{
    return assetManager->downloadedPackages + assetManager->downloader->countFinishedPacks();
}

void OnBoardingPage::showNewContentPanel()
{
    progressBar->setVisible (false);
    downloadSpeedLabel->setVisible (false);
    skipButton->setVisible (false);

    newAssetsDescriptionLabel->setText (OnBoardingText::newContentDescription (assetManager->newPackages, assetManager->updatedPackages, assetManager->downloadBytes),
        juce::dontSendNotification);

    // Makes the panel answerable again, since answerNewContent disables both buttons and ignores
    // further clicks after the first answer.
    newContentAnswered = false;
    remindLaterButton->setEnabled (true);
    updateNowButton->setEnabled (true);
    setNewContentPanelVisible (true);
}

void OnBoardingPage::setNewContentPanelVisible (bool visible)
{
    for (auto* child : std::initializer_list<juce::Component*>{ newAssetsLabel.get(), newAssetsDescriptionLabel.get(), remindLaterButton.get(), updateNowButton.get() })
        child->setVisible (visible);
}

//==============================================================================
void OnBoardingPage::sendDownloadSpeedData (unsigned long minutes, float speed)
{
    const auto minutesText = OnBoardingText::minutesLeft (minutes);
    const auto speedText = OnBoardingText::speed (speed);

    {
        const std::lock_guard<std::mutex> guard (reportLock);

        if (minutesText == minutesLeftText && speedText == downloadSpeedText)
            return;

        minutesLeftText = minutesText;
        downloadSpeedText = speedText;
    }

    juce::MessageManager::callAsync ([page = self]
        {
                                         if (page != nullptr)
                                             page->showSpeedTexts(); });
}

void OnBoardingPage::showSpeedTexts()
{
    // Reads the stored texts instead of receiving them with the message, so when several messages
    // are queued, the first one already shows the latest values.
    const std::lock_guard<std::mutex> guard (reportLock);
    downloadSpeedLabel->minutesText = minutesLeftText;
    downloadSpeedLabel->speedText = downloadSpeedText;
    downloadSpeedLabel->repaint();
}

void OnBoardingPage::assetsAreReady (std::vector<InitError>)
{
    // The hand-over to the editing page is the owner's start-up flow.
}

//==============================================================================
void OnBoardingPage::answerNewContent (bool downloadNow)
{
    // One answer per offer: a second click, or the other button, would start the work twice.
    if (newContentAnswered || cancelled)
        return;

    newContentAnswered = true;
    remindLaterButton->setEnabled (false);
    updateNowButton->setEnabled (false);

    auto* assets = assetManager;

    if (downloadNow)
        startButtonThread ([assets]
            { assets->downloadAssets(); });
    else
        startButtonThread ([assets]
            { assets->didDownloadSamples ({}); });
}

// Ends the waiting downloads early and goes on with what has arrived. Runs on the message thread
// and may block there while the button thread finishes.
void OnBoardingPage::skipDownloads()
{
    if (cancelled)
        return;

    skipButton->setVisible (false);

    // The queue is complete once the thread that filled it is done.
    if (buttonThread.joinable())
        buttonThread.join();

    auto& downloader = *assetManager->downloader;

    // A pass that has already handed on its failures has started the loading itself.
    if (!downloader.cancelPendingDownloads())
        return;

    // The delegate hears of full progress before the manager goes on, so that this report does not
    // come after those of the next stage.
    if (assetManager->delegate != nullptr)
        assetManager->delegate->notifyAssetStatus (AssetStatus::DownloadingAssets, 1.0);

    // Passes on the errors collected so far, in contrast to the empty list sent when the user
    // postpones an offer.
    assetManager->didDownloadSamples (downloader.getInitErrors());
}

// Assigning to a std::thread that is still joinable terminates the program, so the previous work
// is joined first. The caller waits for it, and two pieces of work never overlap.
void OnBoardingPage::startButtonThread (std::function<void()> work)
{
    if (buttonThread.joinable())
        buttonThread.join();

    buttonThread = std::thread (std::move (work));
}
