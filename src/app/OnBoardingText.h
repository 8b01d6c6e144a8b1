#pragma once

#include "assets/AssetStatus.h"

#include <juce_core/juce_core.h>

#include <cstdint>

/** The texts of the onboarding page, made from what the asset library reports. Plain functions:
    any thread.
*/
struct OnBoardingText
{
    /** The status line for a stage; empty for the new-content offer and for unknown values. */
    static juce::String statusText (AssetStatus status);

    /** Whether the status line animates its dots for the stage. */
    static bool animatesDots (AssetStatus status);

    /** The new-content description: "N new • U updated", a line break, "~ M minutes • B MB". The
        minutes assume a minute per 60 MiB, at least one; both counts round halves away from zero.
    */
    static juce::String newContentDescription (int newPackages, int updatedPackages, int64_t downloadBytes);

    /** The minutes shown for the downloader's estimate, which counts whole minutes gone by: one more. */
    static juce::String minutesLeft (unsigned long estimatedMinutes);

    /** The speed written with six decimals and cut to four characters: 4.0 gives "4.00", 123.4 "123.". */
    static juce::String speed (float mebibytesPerSecond);
};
