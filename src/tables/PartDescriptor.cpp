/*
 * Turns the arguments of one part-type row into its stored fields.
 */
#include "tables/PartDescriptor.h"

// Ranges are rebuilt from min and max: bounds 0.65 and 0.9 cost one draw for the argument and
// another here, while equal bounds cost none.
PartDescriptor::PartDescriptor (std::string rowName,
                                RangeableDouble lufs,
                                RangeableDouble maxLufs,
                                RangeableInteger loops,
                                RangeableInteger events,
                                PartCompositionRules compositionRules,
                                double drumGain)
    : name (std::move (rowName))
    , lufsRatio (lufs.min, lufs.max)
    , maxLufsRatio (maxLufs.min, maxLufs.max)
    , loopCount (loops.min, loops.max)
    , eventCount (events.min, events.max)
    , rules (std::move (compositionRules))
    , drumGainRectifier (drumGain)
{
}
