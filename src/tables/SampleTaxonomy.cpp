/*
 * Holds the word tables that turn catalogue words into enumeration values, and the one reverse
 * lookup, from loop subtype to word. The maps are filled during static initialisation, so static
 * initialisers in other files cannot rely on them.
 */
#include "tables/SampleTaxonomy.h"

const std::map<std::string, SampleType> SampleType_map {
    { "loop", SampleType::Loop },
    { "event", SampleType::Event },
};

// Keep one word per value: LoopSubTypeToString returns the first match in key order, so a second
// word for a value could change its result.
const std::map<std::string, LoopSubType> LoopSubType_map {
    { "drums", LoopSubType::Drums },
    { "bassLine", LoopSubType::BassLine },
    { "chords", LoopSubType::Chords },
    { "melody", LoopSubType::Melody },
};

const std::map<std::string, EventSubType> EventSubType_map {
    { "crash", EventSubType::Crash },
    { "riser", EventSubType::Riser },
    { "fill", EventSubType::Fill },
    { "phrase", EventSubType::Phrase },
    { "sonicSignature", EventSubType::SonicSignature },
};

const std::map<std::string, Instrument> Instrument_map {
    { "kick", Instrument::Kick },
    { "snare", Instrument::Snare },
    { "clap", Instrument::Clap },
    { "tom", Instrument::Tom },
    { "hat", Instrument::Hat },
    { "cymbal", Instrument::Cymbal },
    { "percussion", Instrument::Percussion },
    { "drumKit", Instrument::DrumKit },
    { "drumMachine", Instrument::DrumMachine },
    { "timpani", Instrument::Timpani },
    { "bass", Instrument::Bass },
    { "guitar", Instrument::Guitar },
    { "synth", Instrument::Synth },
    { "piano", Instrument::Piano },
    { "strings", Instrument::Strings },
    { "woodwinds", Instrument::Woodwinds },
    { "fx", Instrument::Fx },
    { "oud", Instrument::Oud },
    { "ney", Instrument::Ney },
};

std::string LoopSubTypeToString (LoopSubType subType)
{
    // The map is keyed by word, so finding a value takes a scan; BassLine gives "bassLine".
    for (const auto& [word, value] : LoopSubType_map)
        if (value == subType)
            return word;

    return {};
}
