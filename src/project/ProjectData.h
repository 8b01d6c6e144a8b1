#pragma once

#include "engine/Score.h"
#include "engine/TimeMarker.h"
#include "engine/TrackSettings.h"
#include "project/SectionSettingsManager.h"

#include <juce_core/juce_core.h>
#include <nlohmann/json.hpp>

class PackageLookup;

/**
    The project document: the timeline sections, the composed score, the video, the chosen
    Sound Universe and the settings of the two playback tracks (0 the music, 1 the video's sound).

    A plain value: copies are deep, except the sample pointers inside the score, which are
    borrowed from the asset library and shared. The renderer points at the gains of the
    controller's document, so that document is only ever assigned to, never replaced.
    Message thread only.

    @see ProjectDataController, ProjectFile
*/
class ProjectData
{
public:
    /** The default project: Start, Build Up, Climax, Build Down and Sonic Logo, all at 0, the
        brand melody on the Climax only; no score, no video, package 0; music at 0 dB, video
        sound at -60 dB. */
    ProjectData();

    /** A copy of every section's marker, in list order. */
    std::vector<TimeMarker> markers() const;

    //==============================================================================
    /** The document's JSON form. A sample the score lost is left out; a part without theme stores -1. */
    nlohmann::json serialize() const;

    /**
        Replaces this document from its JSON form and makes the stored package the library's
        current one when the library holds it. All or nothing: when data is damaged this
        throws and neither the document nor the current package has changed.

        @throws nlohmann::json::exception, std::invalid_argument or std::out_of_range
    */
    void unserialize (const nlohmann::json& data, PackageLookup& assets);

    /**
        Reads a document from its JSON form without changing anything outside it. Its samples
        are resolved in the stored package, or in the current package when the library lacks it.
        The reader works on its own copy of data: a caller done with a large value moves it in.

        @throws as unserialize
    */
    static ProjectData fromJson (nlohmann::json data, PackageLookup& assets);

    /** The most sections a document may hold, read or written. The editing page keeps sections
        two beats apart at least, so a two-hour video cut as finely as that at 200 beats a minute
        holds 12 000; a file holding more is damaged or hostile. The bound is set by what can be
        saved: composed, a section takes about a kilobyte of the file, so a document this large
        fills about a third of ProjectFile::maxFileSize and leaves the rest to its snapshots.
        The controller adds no section beyond it. */
    static constexpr size_t maxSections = 20000;

    //==============================================================================
    SectionSettingsManager sections;
    Score score;
    /** The video as a file URL; empty for none. A file may hold any other address: it is kept,
        never opened, and counts as a missing video. */
    juce::URL videoUrl;
    int32_t packageId = 0;
    TrackSettings scoreTrackSettings { 0.0f };
    TrackSettings sourceTrackSettings { -60.0f };

private:
    struct WithoutSections
    {
    };
    explicit ProjectData (WithoutSections) {}
};
