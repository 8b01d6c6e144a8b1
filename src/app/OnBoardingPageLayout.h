#pragma once

#include <juce_graphics/juce_graphics.h>

/** Where the onboarding page puts its children for a page size: the wordmark above a centred
    column of status line, speed line, progress bar and Skip, and the new-content panel across the
    middle. Integer arithmetic, divisions truncating toward zero. Plain values: any thread.
*/
struct OnBoardingPageLayout
{
    juce::Rectangle<int> background;
    juce::Rectangle<int> logo;
    juce::Rectangle<int> status;
    juce::Rectangle<int> downloadSpeed;
    juce::Rectangle<int> progressBar;
    juce::Rectangle<int> skipButton;
    juce::Rectangle<int> newAssetsTitle;
    juce::Rectangle<int> newAssetsDescription;
    juce::Rectangle<int> remindLaterButton;
    juce::Rectangle<int> updateNowButton;

    static OnBoardingPageLayout forSize (int width, int height);
};
