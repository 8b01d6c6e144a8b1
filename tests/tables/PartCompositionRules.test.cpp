/*
 * Checks which loop subtypes the composition rules let into a part, first with the rules of the
 * shipped descriptors, then with lists built by hand, and finally the rules' defaults and copying.
 * An empty allowed list sets no limit, a filled one admits just its members, and the forbidden
 * list overrides both.
 */
#include "tables/PartDescriptors.h"

#include <gtest/gtest.h>

TEST (PartCompositionRules, onlyBuildDownRefusesBassLines)
{
    const LoopSubType subTypes[] = { LoopSubType::Drums, LoopSubType::BassLine, LoopSubType::Chords, LoopSubType::Melody };

    // The casts cover part types 0 to 5, where 3 is Build Down. A number outside that range has no
    // descriptor, and the null pointer would be dereferenced below.
    for (int type = 0; type < 6; ++type)
        for (auto subType : subTypes)
        {
            const auto expected = ! (type == 3 && subType == LoopSubType::BassLine);
            EXPECT_EQ (isLoopSubTypeAllowed (subType, getPartDescriptor (static_cast<ScorePartType> (type))->rules), expected)
                << "type " << type << " subtype " << static_cast<int> (subType);
        }
}

TEST (PartCompositionRules, allowedListNarrowsAndForbiddenListWins)
{
    PartCompositionRules rules;
    rules.allowedLoopSubTypes = EnumList<LoopSubType> ({ LoopSubType::Chords, LoopSubType::Melody });
    rules.forbiddenLoopSubTypes = EnumList<LoopSubType> ({ LoopSubType::Melody });

    // Chords is on the allowed list alone and passes. Melody is on both lists, so it is refused,
    // and Drums is on neither, so the filled allowed list shuts it out.
    EXPECT_TRUE (isLoopSubTypeAllowed (LoopSubType::Chords, rules));
    EXPECT_FALSE (isLoopSubTypeAllowed (LoopSubType::Melody, rules));
    EXPECT_FALSE (isLoopSubTypeAllowed (LoopSubType::Drums, rules));
}

TEST (PartCompositionRules, defaultsAndIndependentCopies)
{
    PartCompositionRules original;
    EXPECT_TRUE (original.pickTheme);
    EXPECT_FALSE (original.sortBassLinesFirst || original.sortKickFirst || original.sortDrumsLoudestFirst
                  || original.sortDrumsQuietestFirst || original.sonicSignatureEvents);
    EXPECT_TRUE (original.drumsNeedNonDrumLoop && original.checkDrumPartNames);

    original.forbiddenLoopSubTypes = EnumList<LoopSubType> ({ LoopSubType::BassLine, LoopSubType::BassLine, LoopSubType::Drums });
    original.sortKickFirst = true;

    auto copy = original;
    // Emptying the original's list after the copy shows that the two share no storage. The copy
    // keeps its three entries, with the repeated BassLine and the order intact.
    original.forbiddenLoopSubTypes.values.clear();

    EXPECT_EQ (copy.forbiddenLoopSubTypes.values,
               (std::vector<LoopSubType> { LoopSubType::BassLine, LoopSubType::BassLine, LoopSubType::Drums }));
    EXPECT_FALSE (copy.forbiddenLoopSubTypes.contains (LoopSubType::Chords));
    EXPECT_TRUE (copy.sortKickFirst);
    EXPECT_TRUE (EnumList<LoopSubType> (std::vector<LoopSubType> {}).isEmpty());
}
