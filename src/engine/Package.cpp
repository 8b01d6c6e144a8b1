/*
 * Reads a music package from JSON and answers questions about its tags and part rankings. The
 * constructor fills only the fields found in the JSON; samples, FX packs and rankings are used by
 * the later methods and must be in place before those are called. sortTagList builds tagList from
 * the words read here.
 */
#include "engine/Package.h"

#include "engine/FXPack.h"
#include "tables/JsonValue.h"
#include "tables/StringHelper.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

namespace
{
std::vector<std::string> readList (const nlohmann::json& element, const char* key)
{
    return StringHelper::explode (getValue<std::string> (element, key), ';');
}

// A missing or null member gives an empty list. A number beyond int throws std::out_of_range, and
// a member of another type makes the conversion at the end throw.
std::vector<int> readIds (const nlohmann::json& element, const char* key)
{
    if (! element.is_object())
        return {};

    const auto member = element.find (key);

    if (member == element.end() || member->is_null())
        return {};

    // Narrowing a number beyond int would be undefined; report it as getValue does.
    if (member->is_array())
        for (const auto& entry : *member)
            if (entry.is_number() && ! isJsonNumberWithinRange<int> (entry))
                throw std::out_of_range (std::string ("JSON number beyond the integer range: ") + key);

    return member->get<std::vector<int>>();
}
// Takes the half-open range from begin to end and keeps its order; end must not exceed the number
// of rankings.
std::vector<std::string> partNamesOf (const std::vector<PartLufsRanking>& rankings, size_t begin, size_t end)
{
    std::vector<std::string> names;

    for (auto i = begin; i < end; ++i)
        names.push_back (rankings[i].partName);

    return names;
}
} // namespace

Package::Package (const nlohmann::json& element)
{
    name = getValue<std::string> (element, "name");
    id = getValue<int> (element, "id");
    tempo = getValue<int> (element, "tempo");
    brand = getValue<std::string> (element, "brand");
    introParts = readList (element, "introParts");
    climaxParts = readList (element, "climaxParts");
    // The logo object is created even if its name is empty, whereas a preview exists only when one
    // is named, so preview can be null.
    sonicLogo = std::make_unique<AudioFile> (getValue<std::string> (element, "sonicLogo"));

    if (auto previewName = getValue<std::string> (element, "preview"); ! previewName.empty())
    {
        preview = std::make_unique<AudioFile> (std::move (previewName));
        // Relies on id having been read above.
        preview->packageId = id;
    }

    imageName = getValue<std::string> (element, "imageName");
    isrc = getValue<std::string> (element, "isrc");
    state = getValue<bool> (element, "state");
    tags = readList (element, "tags");
    weight = getValue<int> (element, "weight");
    fxPackIds = readIds (element, "fxPackIds");
}

juce::String Package::getFolderName() const
{
    return juce::String (id);
}

void Package::sortTagList (std::map<std::string, TagCollection>* collections)
{
    // Cleared first, so a repeated call starts afresh and the early return leaves the list empty.
    tagList.clear();

    if (collections == nullptr || tags.empty())
        return;

    // If several collections contain a word, the first in the map's order wins, as emplace does
    // not overwrite. The tags keep pointers into collections, which must therefore outlive
    // tagList.
    std::unordered_map<std::string, TagCollection*> collectionOfWord;

    for (auto& [collectionName, collection] : *collections)
        for (const auto& word : collection.tags)
            collectionOfWord.emplace (word, &collection);

    for (const auto& word : tags)
    {
        const auto found = collectionOfWord.find (word);
        // Words that belong to no collection are kept, with a null collection.
        tagList.push_back ({ found != collectionOfWord.end() ? found->second : nullptr, word });
    }

    // The largest key puts words without a collection last, unless an id equals that maximum.
    const auto keyOf = [] (const Tag& tag)
    {
        return tag.collection != nullptr ? tag.collection->id : std::numeric_limits<int32_t>::max();
    };

    // Stable, so words of one collection keep their order in tags. With x in collection 2, y in
    // none and z in collection 1, the result is z, x, y.
    std::stable_sort (tagList.begin(), tagList.end(), [&] (const Tag& a, const Tag& b) { return keyOf (a) < keyOf (b); });
}

void Package::loadAnalyticsForAllSamples()
{
    // The lists must hold no null pointers, as neither samples nor packs are tested.
    for (auto* sample : samples)
        sample->loadAnalytics();

    for (auto* pack : fxPacks)
        for (auto* sample : pack->samples)
            sample->loadAnalytics();
}

std::vector<std::string> Package::getTopPartNames (int count) const
{
    // A negative count is raised to 0 before the cast; otherwise it would become huge and select
    // every part.
    const auto taken = std::min (partLufsRankings.size(), static_cast<size_t> (std::max (0, count)));
    return partNamesOf (partLufsRankings, 0, taken);
}

std::vector<std::string> Package::getBottomPartNames (int count) const
{
    const auto taken = std::min (partLufsRankings.size(), static_cast<size_t> (std::max (0, count)));
    // Takes the tail without reversing it: of five rankings, a count of 2 returns those at indexes
    // 3 and 4.
    return partNamesOf (partLufsRankings, partLufsRankings.size() - taken, partLufsRankings.size());
}
