/*
 * Checks the maps that turn words into enum values and the way back from a loop subtype to its
 * word. Look-up is exact, and an unknown word gives 0, a number that none of the listed words has.
 * The maps are shared by the tests, so a look-up must not change them.
 */
#include "tables/SampleTaxonomy.h"

#include <gtest/gtest.h>

namespace
{
template <typename Enum>
struct WordCase
{
    const char* word;
    int32_t value;
};

// Comparing the sizes as well as the words catches an extra entry in the map, which looking up the
// listed words alone would miss. Enum is deduced from the map, since the nested braces of the
// cases cannot supply it.
template <typename Enum>
void expectWords (const std::map<std::string, Enum>& map, std::initializer_list<WordCase<Enum>> cases)
{
    EXPECT_EQ (map.size(), cases.size());
    for (const auto& c : cases)
        EXPECT_EQ (static_cast<int32_t> (lookupWord (map, c.word)), c.value) << c.word;
}
} // namespace

TEST (SampleTaxonomy, everyWordMapsToItsValue)
{
    expectWords (SampleType_map, { { "loop", 1 }, { "event", 2 } });
    expectWords (LoopSubType_map, { { "drums", 1 }, { "bassLine", 2 }, { "chords", 3 }, { "melody", 4 } });
    expectWords (EventSubType_map, { { "crash", 1 }, { "riser", 2 }, { "fill", 3 }, { "phrase", 4 }, { "sonicSignature", 5 } });
    expectWords (Instrument_map, { { "kick", 1 }, { "snare", 2 }, { "clap", 3 }, { "tom", 4 }, { "hat", 5 },
                                   { "cymbal", 6 }, { "percussion", 7 }, { "drumKit", 8 }, { "drumMachine", 9 },
                                   { "timpani", 10 }, { "bass", 11 }, { "guitar", 12 }, { "synth", 13 },
                                   { "piano", 14 }, { "strings", 15 }, { "woodwinds", 16 }, { "fx", 17 },
                                   { "oud", 18 }, { "ney", 19 } });
}

TEST (SampleTaxonomy, wordsThatAreNotKeysGiveZeroAndAddNothing)
{
    // Differences in case, a trailing space and the empty word all miss. "drums" is a real word,
    // but of another map, so it must miss here too.
    for (const auto* word : { "Loop", "loop ", "", "LOOP", "drums" })
        EXPECT_EQ (static_cast<int32_t> (lookupWord (SampleType_map, word)), 0) << word;

    for (const auto* word : { "Drums", "crash", "bassline" })
        EXPECT_EQ (static_cast<int32_t> (lookupWord (LoopSubType_map, word)), 0) << word;

    for (const auto* word : { "drums", "Riser", "sonicsignature" })
        EXPECT_EQ (static_cast<int32_t> (lookupWord (EventSubType_map, word)), 0) << word;

    // Reading a std::map with operator[] would insert each missing word with value 0. Unchanged
    // sizes show that the look-ups above did not do so.
    EXPECT_EQ (SampleType_map.size(), 2u);
    EXPECT_EQ (LoopSubType_map.size(), 4u);
    EXPECT_EQ (EventSubType_map.size(), 5u);
}

TEST (SampleTaxonomy, loopSubTypeMapIteratesInByteOrderOfItsWords)
{
    std::vector<std::string> words;
    for (const auto& entry : LoopSubType_map)
        words.push_back (entry.first);

    // std::map sorts by key, not by value: in this order the values are 2, 3, 1 and 4. Code that
    // walks the map meets the subtypes in that order.
    EXPECT_EQ (words, (std::vector<std::string> { "bassLine", "chords", "drums", "melody" }));
}

TEST (SampleTaxonomy, loopSubTypeToStringNamesOnlyRealSubtypes)
{
    // Besides the four subtypes, these are 0, the value of an unknown word, and the numbers just
    // outside the enum's range. All three give empty text.
    const std::pair<int32_t, const char*> cases[] = {
        { 1, "drums" }, { 2, "bassLine" }, { 3, "chords" }, { 4, "melody" }, { 0, "" }, { 5, "" }, { -1, "" }
    };

    for (const auto& [value, word] : cases)
        EXPECT_EQ (LoopSubTypeToString (static_cast<LoopSubType> (value)), word) << value;
}
