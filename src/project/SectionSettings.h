#pragma once

#include "engine/TimeMarker.h"

/** One timeline section of a project; held through std::unique_ptr by its SectionSettingsManager. */
struct SectionSettings
{
    TimeMarker timeMarker;
};
