/*
 * Parses one catalogue array at construction and gives the subclasses shared steps for walking
 * elements, checking file names and reporting problems.
 */
#include "assets/JsonWrapper.h"

#include "assets/AssetFileName.h"
#include "tables/JsonNesting.h"

JsonWrapper::JsonWrapper (std::string text, AlertBase* alertToUse)
    : json (JsonNesting::parse (text)), alert (alertToUse)
{
}

void JsonWrapper::fillUrlAssets (std::string)
{
}

nlohmann::json JsonWrapper::parseArrayText (const std::string& text)
{
    // The search gives npos for an empty text and for one made only of JSON whitespace, so both
    // skip the parser, which would throw on them.
    if (text.find_first_not_of (" \t\r\n") == std::string::npos)
        return nlohmann::json::array();

    return JsonNesting::parse (text);
}

void JsonWrapper::forEachElement (const nlohmann::json& json, const std::function<void (const nlohmann::json&)>& visit)
{
    if (json.is_null())
        return;

    if (! json.is_structured())
    {
        visit (json);
        return;
    }

    for (const auto& element : json)
        visit (element);
}

void JsonWrapper::assignIfNotEmpty (std::string& field, const std::string& value)
{
    if (! value.empty())
        field = value;
}

// Only judges and reports; the caller picks the consequence. FxSampleWrapper drops the sample,
// while PackagesWrapper can also just clear the name.
bool JsonWrapper::acceptFileName (const std::string& name) const
{
    if (AssetFileName::isPlain (name))
        return true;

    report (AlertBase::AlertType::JsonError, "File : " + name);
    return false;
}

void JsonWrapper::reportUnknownType (const std::string& sampleName, const std::string& word) const
{
    report (AlertBase::AlertType::UnknownSampleType, "File : " + sampleName + " / type : " + word);
}

void JsonWrapper::report (AlertBase::AlertType type, const std::string& message) const
{
    if (alert != nullptr)
        alert->show (type, message);
}
