#pragma once

#include "browser/AudioTrackSelectorPopUp.h"

#include "assets/AssetManager.h"
#include "engine/AudioKernel.h"
#include "engine/Score.h"
#include "services/UserData.h"
#include "ui/ColorProperties.h"
#include "ui/CustomLookAndFeel.h"

#include "DialogTestSupport.h"

#include <string>
#include <vector>

/**
    A stand-in for the editing page around the Sound Universe browser: it opens the browser in a
    call-out box as the page does (a dark veil over the page, the size rule, the box centred 20
    pixels above the page's centre, no arrow, the page's look-and-feel), pre-listens through the
    kernel, makes a chosen package current and closes the box. It records every callback as
    "played:<name>", "selected:<name>" and "destroyed" (null packages as "null").
*/
class BrowserTestHost : public DialogTestSupport::TestWindow
{
public:
    /** The veil over the page while the browser is open. */
    class BlackOverlay : public juce::Component
    {
    public:
        void paint (juce::Graphics& g) override { g.fillAll (ColorProperties::deepBlue900.withAlpha ((juce::uint8) 0x99)); }
    };

    BrowserTestHost (AssetManager& assetManager, AudioKernel& audioKernel, UserData& user, juce::Rectangle<int> screenBounds)
        : TestWindow (screenBounds)
        , assets (assetManager)
        , kernel (audioKernel)
        , userData (user)
    {
        addChildComponent (overlay);
        overlay.setBounds (getLocalBounds());
    }

    ~BrowserTestHost() override
    {
        if (callOutBox != nullptr)
            callOutBox->exitModalState (0);

        // The box deletes the browser asynchronously, and the browser then calls back here.
        GuiTestSupport::runUntil ([this]
            { return !browserOpen; });
    }

    /** The browser's size for a page of the size. */
    static juce::Rectangle<int> browserSize (int pageWidth, int pageHeight)
    {
        return { (int) juce::jmin (960.0f, (float) pageWidth * 0.8f), (int) ((float) pageHeight * 0.92f) };
    }

    /** Opens the browser (nothing when one is open); returns it. */
    AudioTrackSelectorPopUp* openBrowser()
    {
        if (browserOpen)
            return browser;

        overlay.setVisible (true);
        overlay.toFront (false);

        auto popUp = std::make_unique<AudioTrackSelectorPopUp> (&kernel, &assets, &userData);
        const auto size = browserSize (getWidth(), getHeight());
        popUp->setSize (size.getWidth(), size.getHeight());
        popUp->packagePlayedCallback = [this] (Package* p)
        { onPreviewPackage (p); };
        popUp->packageSelectedCallback = [this] (Package* p)
        {
            calls.push_back ("selected:" + nameOf (p));
            onStopPreListen();
            onPackageSelected (p);

            if (callOutBox != nullptr)
                callOutBox->exitModalState (0);
        };
        popUp->onDestroyed = [this]
        {
            calls.push_back ("destroyed");
            overlay.setVisible (false);
            onStopPreListen();
            callOutBox = nullptr;
            browser = nullptr;
            browserOpen = false;
        };

        browser = popUp.get();
        const auto screen = getScreenBounds();
        const juce::Rectangle<int> area (screen.getX() + (getWidth() - size.getWidth()) / 2,
            screen.getY() - 20 + (getHeight() - size.getHeight()) / 2,
            size.getWidth(),
            size.getHeight());

        auto& box = juce::CallOutBox::launchAsynchronously (std::move (popUp), area, nullptr);
        box.setArrowSize (0.0f);
        box.setLookAndFeel (&pageLookAndFeel);
        box.updatePosition (area, area);
        callOutBox = &box;
        browserOpen = true;
        return browser;
    }

    std::vector<std::string> takeCalls() { return std::exchange (calls, {}); }

    static std::string nameOf (const Package* package) { return package != nullptr ? package->name : "null"; }

    AssetManager& assets;
    AudioKernel& kernel;
    UserData& userData;
    CustomLookAndFeel pageLookAndFeel;
    BlackOverlay overlay;
    juce::Component::SafePointer<juce::CallOutBox> callOutBox;
    AudioTrackSelectorPopUp* browser = nullptr;
    bool browserOpen = false;
    std::vector<std::string> calls;

private:
    void onPreviewPackage (Package* package)
    {
        calls.push_back ("played:" + nameOf (package));
        kernel.previewPackage (package, preListenMarker, preListenScore);
    }

    void onStopPreListen() { kernel.stopPreview(); }

    void onPackageSelected (Package* package)
    {
        if (package != assets.getCurrentPackage())
            assets.setCurrentPackage (package);
    }

    TimeMarker preListenMarker{ ScorePartType::Climax, {}, false, 1, {} };
    Score preListenScore;
};
