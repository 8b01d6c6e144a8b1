/*
 * Builds a map of tag collections from the catalogue array, splitting each element's
 * semicolon-separated tag text into a list.
 */
#include "assets/TagsWrapper.h"

#include "tables/JsonValue.h"
#include "tables/StringHelper.h"

TagsWrapper::TagsWrapper (std::string text, AlertBase* alertToUse)
    : JsonWrapper (std::move (text), alertToUse)
{
}

void TagsWrapper::readRecords()
{
    forEachElement (json, [this] (const nlohmann::json& element)
    {
        TagCollection collection;
        collection.id = getValue<int> (element, "id");
        collection.name = getValue<std::string> (element, "name");
        collection.tags = StringHelper::explode (getValue<std::string> (element, "tags"), ';');
        // std::move is only a cast, so the name can still be read as the key before the assignment
        // empties the collection.
        tagCollections[collection.name] = std::move (collection);
    });
}
