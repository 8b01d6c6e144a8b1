#pragma once

#include "assets/AlertBase.h"

#include <juce_core/juce_core.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <string>

/**
    One array of the server's catalogue, parsed, with the records a subclass builds from it.

    Text that is not JSON (the empty text too: the server client's form of an array missing from
    the catalogue, or of a member that is no array), values of the wrong type and numbers out of
    range throw (nlohmann's parse_error or type_error, std::invalid_argument, std::out_of_range):
    the inventory turns that into a failed catalogue request.

    File names in records are outside input: a record naming a file with anything but a plain
    file name is skipped and reported as a "Json Error" alert, so no catalogue can reach a file
    outside its pack's folder.

    Made, read and filled on one worker thread; read by other threads only once handed on.
*/
class JsonWrapper
{
public:
    JsonWrapper (std::string text, AlertBase* alert);
    virtual ~JsonWrapper() = default;

    /** Writes the download addresses of an answer array into the records; nothing here. */
    virtual void fillUrlAssets (std::string text);

    nlohmann::json json;
    /** Not owned; may be null (nothing is reported then). */
    AlertBase* alert = nullptr;

protected:
    /** An answer's array text as JSON; an empty or blank text (the member is missing) is an empty array. */
    static nlohmann::json parseArrayText (const std::string& text);

    /**
        The elements of a catalogue text in document order: an array's elements, an object's
        values, nothing for null, a lone value as itself.
    */
    static void forEachElement (const nlohmann::json& json, const std::function<void (const nlohmann::json&)>& visit);

    /** Download addresses are written only when the answer has one: an empty one keeps the old. */
    static void assignIfNotEmpty (std::string& field, const std::string& value);

    /** Whether a catalogue file name may be used; reports "File : " + name when it may not. */
    bool acceptFileName (const std::string& name) const;

    /** Reports a sample's type or subtype word that the taxonomy lacks. */
    void reportUnknownType (const std::string& sampleName, const std::string& word) const;

    void report (AlertBase::AlertType type, const std::string& message) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (JsonWrapper)
};
