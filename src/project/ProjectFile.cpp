/*
 * Converts a project and its snapshots to JSON text and back, and moves that text to and from
 * disk. Saving builds the whole text and checks its size before the file is touched. Loading
 * checks the size, reads the bytes and hands them to parse(), which fills a local Contents and
 * assigns the result last. The reading helpers report bad input by throwing, and parse() turns
 * that into a failed Result.
 */
#include "project/ProjectFile.h"

#include "engine/PackageLookup.h"
#include "project/ProjectJsonReader.h"
#include "services/AtomicFileWriter.h"
#include "tables/JsonNesting.h"

#include <cstdio>
#include <stdexcept>

namespace
{
using json = nlohmann::json;
using Reader = ProjectJsonReader;

json snapshotJson (const HistoryAction& snapshot)
{
    // Each inner pair starts with a string, which makes the library build an object here instead
    // of an array of arrays.
    return { { "color", ProjectFile::colourToText (snapshot.colour) },
        { "event", serializeEvent (snapshot.event) },
        { "projectData", snapshot.projectData.serialize() },
        { "snapshotName", snapshot.name.toStdString() },
        { "timestamp", snapshot.timestamp } };
}

HistoryAction readSnapshot (json& element, PackageLookup& assets)
{
    // A power of two, which a double holds exactly, so a time stored as a floating-point number
    // meets the same bounds as an integer.
    constexpr int64_t latestTime = int64_t (1) << 62;

    auto name = Reader::readString (Reader::member (element, "snapshotName"));
    const auto timestamp = Reader::readWholeNumber (Reader::member (element, "timestamp"), -latestTime, latestTime);
    const auto colour = ProjectFile::colourFromText (Reader::readString (Reader::member (element, "color")));
    const auto event = unserializeEvent (Reader::readString (Reader::member (element, "event")));

    return { ProjectData::fromJson (std::move (Reader::member (element, "projectData")), assets),
        timestamp,
        juce::String::fromUTF8 (name.c_str(), (int) name.size()),
        colour,
        event,
        true };
}

json parseBounded (const std::string& text)
{
    // load() has checked the file's size already; this covers text given straight to parse().
    if ((int64_t) text.size() > ProjectFile::maxFileSize)
        throw std::length_error ("the file is too large");

    // Nesting is bounded so that copying and dumping the value cannot exhaust the stack.
    return JsonNesting::parse (text, ProjectFile::maxNesting);
}
} // namespace

//==============================================================================
nlohmann::json ProjectFile::toJson (const ProjectData& projectData, const std::vector<HistoryAction>& snapshots)
{
    json snapshotList; // null when there is none
    // The first push_back turns the null into an array; parse() reads a null back as an empty
    // list.
    for (const auto& snapshot : snapshots)
        snapshotList.push_back (snapshotJson (snapshot));

    auto document = projectData.serialize();
    document["snapshots"] = std::move (snapshotList);
    return document;
}

juce::Result ProjectFile::save (const juce::File& file, const ProjectData& projectData, const std::vector<HistoryAction>& snapshots)
{
    return save (file, toJson (projectData, snapshots));
}

juce::Result ProjectFile::save (const juce::File& file, const nlohmann::json& document)
{
    std::string text;
    // dump() throws on strings that are not valid UTF-8; nothing has been written by then.
    try
    {
        text = document.dump();
    }
    catch (const std::exception& e)
    {
        return juce::Result::fail (e.what());
    }

    // What could not be opened again is not written: the file keeps what it held.
    if ((int64_t) text.size() > maxFileSize)
        return juce::Result::fail (tooLargeToSave);

    AtomicFileWriter::removeLeftovers (file);
    return AtomicFileWriter::writeText (file, text);
}

juce::Result ProjectFile::parse (const std::string& text, PackageLookup& assets, Contents& result)
{
    try
    {
        auto data = parseBounded (text);
        // A file holding only null would otherwise pass for an empty object, since member() turns
        // null into one.
        if (!data.is_object())
            throw std::invalid_argument ("the file does not hold a project");

        // Taken out first, so that the document is read without copying every snapshot.
        auto snapshots = std::move (Reader::readList (data, "snapshots"));
        Contents contents{ ProjectData::fromJson (std::move (data), assets), {} };

        // One unreadable snapshot throws and so fails the whole file.
        for (auto& element : snapshots)
            contents.snapshots.push_back (readSnapshot (element, assets));

        result = std::move (contents);
        return juce::Result::ok();
    }
    catch (const std::exception& e)
    {
        return juce::Result::fail (e.what());
    }
}

juce::Result ProjectFile::load (const juce::File& file, PackageLookup& assets, Contents& result)
{
    if (!file.existsAsFile())
        return juce::Result::fail ("No file at " + file.getFullPathName());

    if (file.getSize() > maxFileSize)
        return juce::Result::fail ("The file is too large: " + file.getFullPathName());

    juce::MemoryBlock bytes;
    if (!file.loadFileAsData (bytes))
        return juce::Result::fail ("Cannot read " + file.getFullPathName());

    // Built with an explicit length, so a zero byte reaches the parser instead of ending the text
    // early.
    return parse (std::string (static_cast<const char*> (bytes.getData()), bytes.getSize()), assets, result);
}

//==============================================================================
std::string ProjectFile::colourToText (juce::Colour colour)
{
    char text[16];
    // At most eight digits, without leading zeros: ARGB 00ff8000 becomes "ff8000".
    std::snprintf (text, sizeof (text), "%x", (unsigned int) colour.getARGB());
    return text;
}

juce::Colour ProjectFile::colourFromText (const std::string& text)
{
    juce::uint32 value = 0;
    for (auto character : text)
    {
        const auto digit = juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (unsigned char) character);
        // Earlier digits are shifted out at the top, so "1ff112233" gives ff112233. Fewer than
        // eight leave the upper bits zero: "#ff8000" has an alpha of 0.
        if (digit >= 0)
            value = (value << 4) | (juce::uint32) digit;
    }
    return juce::Colour (value);
}
