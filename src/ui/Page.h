#pragma once

#include "ui/CustomLookAndFeel.h"

#include <memory>

class AssetManager;
class AudioKernel;

/** Base of the full-window pages (login, onboarding, editing): the two services every page
    needs, the page's own look-and-feel, a solid background and the page artwork.

    The background picture and the wordmark are children from construction on, the background
    behind everything, but stay without size until the derived page places them in its own
    resized(). Children added later lie above both.

    The asset manager and the kernel are not owned and outlive the page. Message thread only.
*/
class Page : public juce::Component
{
public:
    Page (AssetManager* assetManager, AudioKernel* audioKernel);
    ~Page() override;

    void paint (juce::Graphics&) override;

protected:
    AssetManager* assetManager;
    AudioKernel* audioKernel;
    CustomLookAndFeel pageLookAndFeel;
    std::unique_ptr<juce::ImageComponent> logoImage;
    std::unique_ptr<juce::ImageComponent> backgroundImage;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Page)
};
