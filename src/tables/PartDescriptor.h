#pragma once

#include "tables/PartCompositionRules.h"
#include "tables/RangeableDouble.h"
#include "tables/RangeableInteger.h"

#include <string>

/**
    One row of the part-type table: how the engine fills a section of one type.

    Building a row rebuilds each range from the bounds it is given, so a range whose bounds
    differ draws again; the given range's value is not taken over.
*/
struct PartDescriptor
{
    PartDescriptor (std::string name,
                    RangeableDouble lufsRatio,
                    RangeableDouble maxLufsRatio,
                    RangeableInteger loopCount,
                    RangeableInteger eventCount,
                    PartCompositionRules rules,
                    double drumGainRectifier);

    std::string name;
    /** Bounds scale the package's loop loudness span into the part's combined-loop targets. */
    RangeableDouble lufsRatio;
    /** min scales the cap on a single loop's loudness; max is not read. */
    RangeableDouble maxLufsRatio;
    RangeableInteger loopCount;
    RangeableInteger eventCount;
    PartCompositionRules rules;
    /** Gain in dB given to every drum loop placed in a part of this type. */
    double drumGainRectifier = 0.0;
};
