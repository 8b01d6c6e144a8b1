#pragma once

#include "tables/EnumList.h"
#include "tables/SampleTaxonomy.h"

/**
    Where events may go: a part that starts at beat 0 opens the score and takes only what
    leads into the next section; the last part takes only what closes the score, and what
    would lead into a section after it is not placed.
*/
struct ScorePositionRules
{
    /** The only event subtypes a part starting at beat 0 accepts. */
    EnumList<EventSubType> openingEvents { { EventSubType::Riser, EventSubType::Fill } };
    /** The only event subtypes the last part accepts (when it does not start at beat 0). */
    EnumList<EventSubType> closingEvents { { EventSubType::Crash } };
    /** Risers and fills of the last part are not placed. */
    bool dropClosingRisers = true;
};

/** The one rule set, made on first use and never changed. */
const ScorePositionRules& getScorePositionRules();
