/*
 * Builds the six part-type rows during static initialisation and finds a row by its type. Each row
 * goes through makeRow, and building rows consumes random numbers, so their order and bounds are
 * part of the program's random sequence. The start-up build then drops further draws to reach a
 * fixed total.
 */
#include "tables/PartDescriptors.h"

#include "tables/RandomSource.h"

namespace
{
PartCompositionRules climaxRules()
{
    PartCompositionRules rules;
    rules.sortBassLinesFirst = true;
    rules.sortKickFirst = true;
    rules.sortDrumsLoudestFirst = true;
    return rules;
}

PartCompositionRules buildDownRules()
{
    PartCompositionRules rules;
    // The allowed list stays empty, so every subtype but the bass line is admitted.
    rules.forbiddenLoopSubTypes = EnumList<LoopSubType> ({ LoopSubType::BassLine });
    rules.sortDrumsQuietestFirst = true;
    return rules;
}

PartCompositionRules sonicLogoRules()
{
    PartCompositionRules rules;
    rules.pickTheme = false;
    rules.sonicSignatureEvents = true;
    return rules;
}

PartCompositionRules silenceRules()
{
    PartCompositionRules rules;
    rules.pickTheme = false;
    return rules;
}

PartDescriptor* makeRow (const char* name, double lufsMin, double lufsMax, double maxLufs,
                         int32_t loops, int32_t events, PartCompositionRules rules, double drumGain)
{
    // Only the first range can have differing bounds, so the unspecified order in which arguments
    // are built cannot change the draws.
    return new PartDescriptor (name, RangeableDouble (lufsMin, lufsMax), RangeableDouble (maxLufs, maxLufs),
                               RangeableInteger (loops, loops), RangeableInteger (events, events),
                               std::move (rules), drumGain);
}

std::vector<PartDescriptor*> buildAtStartUp()
{
    auto table = buildPartDescriptors();
    // The build took 8 of the 280 draws, so 272 more are dropped here. A new row with differing
    // loudness bounds adds two draws and must raise drawsPerTableBuild.
    RandomSource::current().discard (startUpDrawCount - drawsPerTableBuild);
    return table;
}
} // namespace

std::vector<PartDescriptor*> buildPartDescriptors()
{
    // Rows are built first and only then handed to the vector, one draw order for every build.
    auto* start = makeRow ("Start", 0.65, 0.9, 0.7, 4, 1, {}, -7.5);
    auto* buildUp = makeRow ("Build Up", 0.9, 1.15, 0.9, 5, 2, {}, -2.0);
    auto* climax = makeRow ("Climax", 1.15, 1.95, 1.0, 6, 2, climaxRules(), 0.0);
    auto* buildDown = makeRow ("Build Down", 0.9, 1.15, 0.85, 4, 2, buildDownRules(), -7.5);
    auto* sonicLogo = makeRow ("Sonic Logo", 0.0, 0.0, 0.0, 0, 1, sonicLogoRules(), 0.0);
    auto* silence = makeRow ("Silence", 0.0, 0.0, 0.0, 0, 2, silenceRules(), 0.0);

    std::vector<PartDescriptor*> table;
    table.reserve (6);
    // The order must match the ScorePartType values, since getPartDescriptor indexes by them:
    // Climax is 2, the third row.
    table.assign ({ start, buildUp, climax, buildDown, sonicLogo, silence });
    return table;
}

// Rows live until the process ends: the engine and background readers hold them to the last.
std::vector<PartDescriptor*> partDescriptors = buildAtStartUp();

PartDescriptor* getPartDescriptor (ScorePartType type) noexcept
{
    const auto index = static_cast<int32_t> (type);
    if (index < 0 || index >= static_cast<int32_t> (partDescriptors.size()))
        return nullptr;

    return partDescriptors[static_cast<size_t> (index)];
}
