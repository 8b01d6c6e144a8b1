#pragma once

#include "assets/JsonWrapper.h"
#include "engine/TagCollection.h"

#include <map>
#include <string>

/** The catalogue's "tagCollections", keyed by name; a later collection of the same name wins. */
class TagsWrapper : public JsonWrapper
{
public:
    TagsWrapper (std::string text, AlertBase* alert);

    /** Builds the records from json (see JsonWrapper for what throws). */
    void readRecords();

    std::map<std::string, TagCollection> tagCollections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TagsWrapper)
};
