/*
 * Takes a track's gain from a JSON settings object, bounded to the volume control's range, and
 * writes it back under the same key.
 */
#include "engine/TrackSettings.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

TrackSettings::TrackSettings (const nlohmann::json& settings)
{
    if (! settings.is_object())
        return;

    const auto found = settings.find ("gain");
    if (found == settings.end() || ! found->is_number())
        return;

    gain = boundedGain (found->get<double>());
}

float TrackSettings::boundedGain (double gainInDecibels)
{
    // A NaN compares false with both bounds, so std::clamp could not bring it inside.
    if (! std::isfinite (gainInDecibels))
        throw std::out_of_range ("a gain is not a finite number");

    return static_cast<float> (std::clamp (gainInDecibels, (double) minimumGain, (double) maximumGain));
}

nlohmann::json TrackSettings::serialize() const
{
    return { { "gain", static_cast<double> (gain.load()) } };
}
