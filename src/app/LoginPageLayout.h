#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

/** Where the login page puts its children for a page size: the card in the middle (slightly
    below centre), its seven rows, the wordmark above it and the status line below. Integer
    arithmetic, divisions truncating toward zero. Plain values: any thread.
*/
struct LoginPageLayout
{
    /** The card's rows, top to bottom. */
    enum Row
    {
        emailLabel,
        emailEditor,
        passwordLabel,
        passwordInput,
        loginButton,
        forgotPassword,
        errorLine,
        rowCount
    };

    juce::Rectangle<int> background;
    juce::Rectangle<int> card;
    /** Relative to the card. */
    std::array<juce::Rectangle<int>, rowCount> rows;
    juce::Rectangle<int> logo;
    juce::Rectangle<int> status;

    static constexpr int cardWidth = 328;

    static LoginPageLayout forSize (int width, int height);
};
