#pragma once

#include "project/HistoryAction.h"

#include <juce_core/juce_core.h>
#include <nlohmann/json.hpp>

#include <vector>

class PackageLookup;

/**
    The project file: the document's JSON form with one more member, "snapshots", where every
    snapshot keeps its own document, name, colour, time and kind of edit.

    Reading is all or nothing and changes nothing outside its result: a damaged, truncated or
    hostile file gives a failed Result and leaves the caller's project, history, snapshots and
    current package as they were. Snapshots resolve their samples in their own package without
    making it current. Writing goes through AtomicFileWriter, so a failed save keeps the old file;
    what earlier saves of the file left when they were killed goes with the next one.

    @see ProjectDataController::adoptProject, ProjectDataController::saveProject
*/
class ProjectFile
{
public:
    /** What a project file holds. */
    struct Contents
    {
        ProjectData projectData;
        /** In file order, each with isSnapshot set. */
        std::vector<HistoryAction> snapshots;
    };

    /** Files beyond these are refused before or while they are parsed, and never written. The
        number of snapshots and events is bounded by the size alone, that of a document's
        sections by ProjectData::maxSections too. */
    static constexpr int64_t maxFileSize = int64_t (64) << 20;
    static constexpr int maxNesting = 16;

    /** The failure of a save refused because its file would be larger than maxFileSize. */
    static constexpr const char* tooLargeToSave = "The project is too large to save";

    //==============================================================================
    static nlohmann::json toJson (const ProjectData& projectData, const std::vector<HistoryAction>& snapshots);

    /** Writes the file as one line of compact JSON. */
    static juce::Result save (const juce::File& file, const ProjectData& projectData, const std::vector<HistoryAction>& snapshots);

    /** Writes a document as it stands, members this program does not read included, in the
        same form and as safely as a project. */
    static juce::Result save (const juce::File& file, const nlohmann::json& document);

    //==============================================================================
    /** Reads a project file's text; result is only assigned on success. */
    static juce::Result parse (const std::string& text, PackageLookup& assets, Contents& result);

    /** Reads a project file; result is only assigned on success. */
    static juce::Result load (const juce::File& file, PackageLookup& assets, Contents& result);

    //==============================================================================
    /** The colour as stored: lower-case hexadecimal ARGB without leading zeros ("0" for 0). */
    static std::string colourToText (juce::Colour colour);

    /** Reads hexadecimal digits left to right, skipping other characters; the last eight count. */
    static juce::Colour colourFromText (const std::string& text);
};
