/*
 * Builds the FX packs from the JSON array, constructing each one in place; readRecords appends
 * without clearing, so a second call would add them again.
 */
#include "assets/FxPacksWrapper.h"

#include "tables/JsonValue.h"

FxPacksWrapper::FxPacksWrapper (std::string text, AlertBase* alertToUse)
    : JsonWrapper (std::move (text), alertToUse)
{
}

void FxPacksWrapper::readRecords()
{
    forEachElement (json, [this] (const nlohmann::json& element)
    {
        fxPacks.emplace_back (getValue<std::string> (element, "name"),
                              getValue<int> (element, "id"),
                              getValue<int> (element, "tempo"),
                              getValue<bool> (element, "state"));
    });
}
