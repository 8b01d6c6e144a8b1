#pragma once

#include <cstdint>
#include <map>
#include <string>

/*
    The sample taxonomy: the catalogue names a sample's kind, its role and its instruments with
    words, and these maps turn the words into values. Every enumeration counts from 1; 0 means
    "no value" (an unknown word, or a subtype that does not apply).
*/

enum class SampleType : int32_t
{
    Loop = 1,
    Event = 2
};

enum class LoopSubType : int32_t
{
    Drums = 1,
    BassLine = 2,
    Chords = 3,
    Melody = 4
};

enum class EventSubType : int32_t
{
    Crash = 1,
    Riser = 2,
    Fill = 3,
    Phrase = 4,
    SonicSignature = 5
};

enum class Instrument : int32_t
{
    Kick = 1,
    Snare,
    Clap,
    Tom,
    Hat,
    Cymbal,
    Percussion,
    DrumKit,
    DrumMachine,
    Timpani,
    Bass,
    Guitar,
    Synth,
    Piano,
    Strings,
    Woodwinds,
    Fx,
    Oud,
    Ney
};

extern const std::map<std::string, SampleType> SampleType_map;
extern const std::map<std::string, LoopSubType> LoopSubType_map;
extern const std::map<std::string, EventSubType> EventSubType_map;
/** Built like the others; a sample's instruments stay words, so nothing looks words up here. */
extern const std::map<std::string, Instrument> Instrument_map;

/** The value of a catalogue word: exact, case-sensitive; 0 when the word is not a key. */
template <typename Enum>
Enum lookupWord (const std::map<std::string, Enum>& map, const std::string& word)
{
    const auto found = map.find (word);
    return found != map.end() ? found->second : Enum {};
}

/** The word of a loop subtype, or the empty string when it has none (0, or out of range). */
std::string LoopSubTypeToString (LoopSubType subType);
