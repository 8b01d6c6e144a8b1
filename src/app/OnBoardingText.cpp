/*
 * Turns stages, package counts, byte sizes and speeds into display strings. The functions share no
 * state beyond the constant bullet, and animatesDots() relies on statusText() being empty for a
 * stage without a line.
 */
#include "app/OnBoardingText.h"

#include <algorithm>
#include <cmath>

namespace
{
// Built from the code point, because juce::String expects plain ASCII in a narrow literal.
const juce::String bullet = juce::String::charToString (0x2022);
} // namespace

juce::String OnBoardingText::statusText (AssetStatus status)
{
    switch (status)
    {
        case AssetStatus::CheckingAssets:
            return "Checking for new music content to import";
        case AssetStatus::MissingPackages:
            return "Missing packages ... please verify your internet connection and restart the application.";
        case AssetStatus::PreparingDownload:
            return "Getting new music content ready for download";
        case AssetStatus::DownloadingAssets:
            return "Downloading assets";
        case AssetStatus::PreparingEngine:
            return "Preparing Melodrift engine";
        case AssetStatus::LaunchingApp:
            return "Launching Melodrift";
        case AssetStatus::NewAssetsAvailable:
            break;
    }

    return {};
}

bool OnBoardingText::animatesDots (AssetStatus status)
{
    return status != AssetStatus::MissingPackages && statusText (status).isNotEmpty();
}

juce::String OnBoardingText::newContentDescription (int newPackages, int updatedPackages, int64_t downloadBytes)
{
    const auto mebibytes = static_cast<float> (downloadBytes) * (1.0f / 1048576.0f);
    // 90 MiB gives 1.5, rounded to 2 minutes; 20 MiB rounds to 0 and is raised to 1. The 1LL
    // matches the return type of llround, as std::max needs one type.
    const auto minutes = std::max (1LL, std::llround (mebibytes / 60.0f));
    const auto megabytes = std::llround (mebibytes);

    return juce::String (newPackages) + " new " + bullet + " " + juce::String (updatedPackages) + " updated\n" + "~ " + juce::String (minutes) + " minutes " + bullet + " " + juce::String (megabytes) + " MB";
}

juce::String OnBoardingText::minutesLeft (unsigned long estimatedMinutes)
{
    // Widened before the addition, so that the largest 32-bit estimate does not wrap to 0.
    return juce::String (static_cast<juce::uint64> (estimatedMinutes) + 1);
}

juce::String OnBoardingText::speed (float mebibytesPerSecond)
{
    // The cut does not round: 9.999 gives "9.99".
    return juce::String (mebibytesPerSecond, 6).substring (0, 4);
}
