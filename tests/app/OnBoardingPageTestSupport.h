#pragma once

#include "app/OnBoardingPage.h"
#include "assets/AssetManager.h"

#include "DialogTestSupport.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

/** Stands between the asset library and the page: passes every report on and keeps a copy. Any thread. */
class ReportRecorder final : public AssetManagerDelegate
{
public:
    explicit ReportRecorder (AssetManagerDelegate& receiver)
        : target (receiver)
    {
    }

    void notifyAssetStatus (AssetStatus status, double progress) override
    {
        {
            const std::lock_guard<std::mutex> guard (lock);
            reports.emplace_back (status, progress);
        }

        target.notifyAssetStatus (status, progress);
    }

    void sendDownloadSpeedData (unsigned long minutes, float speed) override { target.sendDownloadSpeedData (minutes, speed); }

    void assetsAreReady (std::vector<InitError> errors) override
    {
        {
            const std::lock_guard<std::mutex> guard (lock);
            ++readyCalls;
        }

        target.assetsAreReady (std::move (errors));
    }

    std::vector<std::pair<AssetStatus, double>> getReports() const
    {
        const std::lock_guard<std::mutex> guard (lock);
        return reports;
    }

    int count (AssetStatus status) const
    {
        const std::lock_guard<std::mutex> guard (lock);
        return static_cast<int> (std::count_if (reports.begin(), reports.end(), [status] (const auto& entry)
            { return entry.first == status; }));
    }

    bool hasEnded() const
    {
        const std::lock_guard<std::mutex> guard (lock);
        return readyCalls > 0 || (!reports.empty() && reports.back().first == AssetStatus::MissingPackages);
    }

private:
    AssetManagerDelegate& target;
    mutable std::mutex lock;
    std::vector<std::pair<AssetStatus, double>> reports;
    int readyCalls = 0;
};

/** The page's parts, found as a user sees them: by kind, name and text. */
struct OnBoardingPageParts
{
    explicit OnBoardingPageParts (OnBoardingPage& page)
        : status (*DialogTestSupport::findChild<LoadingLabel> (page))
        , speed (*DialogTestSupport::findChild<DownloadSpeedLabel> (page))
        , bar (*DialogTestSupport::findChild<AnimatedProgressBar> (page))
        , skip (*DialogTestSupport::findButton (page, "Skip"))
        , title (*DialogTestSupport::findChild<juce::Label> (page, [] (juce::Label& l)
              { return l.getName() == "newAssetsLabel"; }))
        , description (*DialogTestSupport::findChild<juce::Label> (page, [] (juce::Label& l)
              { return l.getName() == "newAssetsDescriptionLabel"; }))
        , remindLater (*DialogTestSupport::findButton (page, "Remind me later"))
        , updateNow (*DialogTestSupport::findButton (page, "Update Now"))
    {
    }

    /** The parts shown besides the artwork and the status line: "bar", "speed", "skip", "panel". */
    juce::String visibleParts() const
    {
        juce::StringArray shown;
        const std::pair<const juce::Component*, const char*> single[] = { { &bar, "bar" }, { &speed, "speed" }, { &skip, "skip" } };

        for (const auto& [part, name] : single)
            if (part->isVisible())
                shown.add (name);

        const auto panelParts = int (title.isVisible()) + int (description.isVisible()) + int (remindLater.isVisible()) + int (updateNow.isVisible());

        if (panelParts == 4)
            shown.add ("panel");
        else if (panelParts > 0)
            shown.add ("part of the panel");

        return shown.joinIntoString (" ");
    }

    /** Waits for the page's timer to show the text (followed by its space) with or without dots. */
    bool statusLineReads (const juce::String& text, bool dots) const
    {
        return GuiTestSupport::runUntil ([&]
            { return status.getText() == text + " " && status.animateDots == dots; },
            2000);
    }

    LoadingLabel& status;
    DownloadSpeedLabel& speed;
    AnimatedProgressBar& bar;
    juce::Button& skip;
    juce::Label& title;
    juce::Label& description;
    juce::Button& remindLater;
    juce::Button& updateNow;
};

/** A page over an asset library, with a recorder between them and the page's parts at hand. */
struct OnBoardingPageHarness
{
    explicit OnBoardingPageHarness (AssetManager& library)
        : assets (library)
    {
        page.setSize (900, 600);
        assets.delegate = &recorder;
    }

    ~OnBoardingPageHarness()
    {
        page.cancelAndJoinThreads();
        assets.delegate = nullptr;
    }

    /** A report as the library makes it, then everything it posted. */
    void report (AssetStatus status, double progress)
    {
        recorder.notifyAssetStatus (status, progress);
        DialogTestSupport::flushMessages();
    }

    AssetManager& assets;
    OnBoardingPage page{ &assets, nullptr, nullptr, nullptr };
    ReportRecorder recorder{ page };
    OnBoardingPageParts parts{ page };
};
