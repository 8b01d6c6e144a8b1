/*
 * Sets up an FX pack's basic fields and derives its folder name: id 7 gives "FX_7".
 */
#include "engine/FXPack.h"

FXPack::FXPack (std::string nameToUse, int32_t idToUse, int32_t tempoToUse, bool stateToUse)
    : name (std::move (nameToUse)), id (idToUse), tempo (tempoToUse), state (stateToUse)
{
}

juce::String FXPack::getFolderName() const
{
    return "FX_" + juce::String (id);
}
