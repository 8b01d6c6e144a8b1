#pragma once

#include "tables/PartDescriptor.h"
#include "tables/ScorePartType.h"

#include <vector>

/**
    The part-type table: six rows in ScorePartType order, built once before the application
    object exists and never freed. Only the engine writes to it, and only the drawn values of
    the rows' integer ranges, on the message thread.
*/
extern std::vector<PartDescriptor*> partDescriptors;

/** The row of a type, or nullptr for a type outside the table. */
PartDescriptor* getPartDescriptor (ScorePartType type) noexcept;

/** Builds a fresh table; takes exactly drawsPerTableBuild values from the random source. */
std::vector<PartDescriptor*> buildPartDescriptors();

/** What one build of the table takes from the random source. */
constexpr int drawsPerTableBuild = 8;

/**
    What start-up takes from the random source before the application object exists, so the
    engine's first draw receives the value after these (the original program built 35 copies
    of the table, 8 draws each).
*/
constexpr int startUpDrawCount = 280;
