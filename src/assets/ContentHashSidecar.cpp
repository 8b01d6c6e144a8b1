/*
 * Ties a sample file to a catalogue hash through a small JSON record beside it. write stores the
 * hash and the size, isValid compares both with what is expected now, and isUpToDate builds on
 * isValid but also accepts a file without a record. They all find the record through
 * getSidecarFile, so they agree on its place.
 */
#include "assets/ContentHashSidecar.h"

#include "assets/AssetFileHead.h"
#include "services/AtomicFileWriter.h"
#include "tables/JsonNesting.h"
#include "tables/JsonValue.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace
{
struct SidecarRecord
{
    std::string contentHash;
    int64_t fileSize = 0;
};

std::optional<SidecarRecord> readSidecar (const juce::File& sidecar)
{
    const auto json = JsonNesting::parseOrDiscard (sidecar.loadFileAsString().toStdString());

    // Also turns away JSON that parses but is no object, such as an array.
    if (! json.is_object())
        return std::nullopt;

    try
    {
        return SidecarRecord { getValue<std::string> (json, "contentHash"), getValue<int64_t> (json, "fileSize") };
    }
    catch (const std::exception&)
    {
        return std::nullopt;
    }
}
} // namespace

juce::File ContentHashSidecar::getSidecarFile (const juce::File& file)
{
    return file.withFileExtension ("hash");
}

bool ContentHashSidecar::isValid (const juce::File& file, const std::string& expectedHash)
{
    if (! AssetFileHead::isNonEmptyFile (file))
        return false;

    if (expectedHash.empty())
        return true;

    const auto sidecar = getSidecarFile (file);

    if (! sidecar.existsAsFile())
        return false;

    const auto record = readSidecar (sidecar);

    // The size catches a file changed after it was accepted: recorded at 5000 bytes and now 4096,
    // it fails even though the hash matches.
    return record.has_value() && ! record->contentHash.empty() && record->fileSize == file.getSize()
           && juce::String::fromUTF8 (record->contentHash.c_str()).equalsIgnoreCase (juce::String::fromUTF8 (expectedHash.c_str()));
}

bool ContentHashSidecar::isUpToDate (const juce::File& file, const std::string& expectedHash)
{
    if (! AssetFileHead::isNonEmptyFile (file))
        return false;

    return isValid (file, expectedHash) || ! getSidecarFile (file).existsAsFile();
}

void ContentHashSidecar::write (const juce::File& file, const std::string& hash)
{
    if (file.getFullPathName().isEmpty() || ! file.existsAsFile() || hash.empty())
        return;

    // The size is read at this moment, so write has to follow the last change to the file's
    // length, or isValid will refuse it.
    const nlohmann::json record { { "contentHash", hash }, { "fileSize", static_cast<int64_t> (file.getSize()) } };
    // A hash that is not valid UTF-8 must not throw here; its sidecar then simply never matches.
    AtomicFileWriter::writeText (getSidecarFile (file), record.dump (-1, ' ', false, nlohmann::json::error_handler_t::replace));
}
