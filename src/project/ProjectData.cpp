#include "project/ProjectData.h"

#include "engine/AudioFile.h"
#include "engine/PackageLookup.h"
#include "project/ProjectJsonReader.h"
#include "project/SampleResolver.h"
#include "project/UniqueIdCounter.h"
#include "tables/PartDescriptors.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace
{
using json = nlohmann::json;
using Reader = ProjectJsonReader;

// What a project file may ask for besides its sections. A file beyond these is damaged or
// hostile; the bounds are far above anything the editing page makes. The event list grows with
// the sections, so the file's size alone bounds it.
constexpr size_t maxSamplesPerList = 1000;
constexpr int64_t maxCount = 1000;

int32_t readId (json& value)
{
    return static_cast<int32_t> (Reader::readWholeNumber (value, INT32_MIN, INT32_MAX));
}

int32_t readCount (json& value)
{
    return static_cast<int32_t> (Reader::readWholeNumber (value, 0, maxCount));
}

// An event's gain only weighs it against the others (the music is normalised once mixed), so
// it may pass 0 dB; the bounds only keep the arithmetic finite.
float readEventGain (json& value)
{
    return static_cast<float> (std::clamp (Reader::readNumber (value), -100.0, 24.0));
}

enum class Sign
{
    notNegative,
    any
};

// The program computes every position as a whole number of beats that fits in 32 bits (the
// composition clamps to that), so that is all a file may hold. Sections never start before 0,
// but an event's length is negative where its section starts past the video's end.
ScoreTime readPosition (json& value, Sign sign)
{
    const ScoreTime time (Reader::readString (value));
    const auto beats = (int64_t) time.bar * 4 + time.beat;
    const auto lowest = sign == Sign::any ? (int64_t) INT32_MIN : 0;

    if (time.beat < 0 || beats < lowest || beats > INT32_MAX)
        throw std::out_of_range ("a position is out of range");

    return time;
}

ScorePartType readPartType (json& value)
{
    const auto name = Reader::readString (value);
    for (size_t row = 0; row < partDescriptors.size(); ++row)
        if (partDescriptors[row]->name == name)
            return static_cast<ScorePartType> (row);

    return ScorePartType::Start;
}

std::string partTypeName (ScorePartType type)
{
    const auto* descriptor = getPartDescriptor (type);
    return descriptor != nullptr ? descriptor->name : std::string();
}

juce::URL readVideoUrl (json& value)
{
    // Any address is kept as written, so a project whose video is elsewhere still opens; only a
    // local file is ever played, the rest count as a missing video.
    const auto text = juce::String::fromUTF8 (Reader::readString (value).c_str());
    return text.isEmpty() ? juce::URL() : juce::URL (text);
}

//==============================================================================
std::unique_ptr<SectionSettings> readSection (json& element)
{
    auto& marker = Reader::member (element, "timeMarker");
    auto section = std::make_unique<SectionSettings>();
    section->timeMarker.type = readPartType (Reader::member (marker, "type"));
    section->timeMarker.scoreTime = readPosition (Reader::member (marker, "scoreTime"), Sign::notNegative);
    section->timeMarker.usesTheme = Reader::readBoolean (Reader::member (marker, "usesTheme"));
    section->timeMarker.uniqueId = takeUniqueId();
    return section;
}

/** False when the event's sample cannot be found: such an event is dropped. */
bool readEvent (json& element, const SampleResolver& samples, ScoreEvent& event)
{
    event.start = readPosition (Reader::member (element, "start"), Sign::any);
    event.length = readPosition (Reader::member (element, "length"), Sign::any);
    event.fadeOutTime = readPosition (Reader::member (element, "fadeOutTime"), Sign::any);
    event.gainRectifier = element.contains ("gainRectifier") ? readEventGain (element["gainRectifier"]) : 0.0f;
    event.audioFile = samples.findEventSample (readId (Reader::member (element, "audioFileId")));
    return event.audioFile != nullptr;
}

/** Ids the package no longer has are left out of the list. */
AudioFileList readSampleList (json& part, const char* key, AudioFile* (SampleResolver::*find) (int) const, const SampleResolver& samples)
{
    AudioFileList result;
    for (auto& id : Reader::readList (part, key, maxSamplesPerList))
        if (auto* sample = (samples.*find) (readId (id)))
            result.files.push_back (sample);

    return result;
}

void readLoudness (json& part, ScorePart& result)
{
    const auto readTargetFlag = [&part]
    { return part.contains ("useLufsTarget") ? Reader::readBoolean (part["useLufsTarget"]) : true; };

    if (part.contains ("minTargetLoopLufs"))
    {
        result.minTargetLoopLufs = Reader::readNumber (part["minTargetLoopLufs"]);
        result.maxTargetLoopLufs = Reader::readNumber (Reader::member (part, "maxTargetLoopLufs"));
        result.maxLoopCount = readCount (Reader::member (part, "maxLoopCount"));
        result.useLufsTarget = readTargetFlag();
        result.loopCount = result.maxLoopCount;
    }
    else if (part.contains ("targetLoopLufs"))
    {
        result.minTargetLoopLufs = result.maxTargetLoopLufs = Reader::readNumber (part["targetLoopLufs"]);
        result.maxLoopCount = readCount (Reader::member (part, "maxLoopCount"));
        result.useLufsTarget = readTargetFlag();
        result.loopCount = result.maxLoopCount;
    }
    else if (part.contains ("loopCount"))
    {
        result.maxLoopCount = result.loopCount = readCount (part["loopCount"]);
    }
}

ScorePart readPart (json& element, const TimeMarker& marker, const SampleResolver& samples)
{
    ScorePart part;
    part.timeMarker = marker;
    part.theme = samples.findSample (readId (Reader::member (element, "theme")));
    part.loopList = readSampleList (element, "loopList", &SampleResolver::findSample, samples);
    part.eventList = readSampleList (element, "eventList", &SampleResolver::findEventSample, samples);
    part.currentPartName = Reader::readString (Reader::member (element, "currentPartName"));
    readLoudness (element, part);
    part.eventCount = readCount (Reader::member (element, "eventCount"));
    return part;
}

//==============================================================================
json idList (const AudioFileList& samples)
{
    json ids; // stays null for an empty list
    for (const auto* sample : samples.files)
        if (sample != nullptr)
            ids.push_back (sample->id);

    return ids;
}

json sectionJson (const SectionSettings& section)
{
    const auto& marker = section.timeMarker;
    return { { "timeMarker",
        { { "type", partTypeName (marker.type) },
            { "scoreTime", marker.scoreTime.toString() },
            { "usesTheme", marker.usesTheme } } } };
}

json eventJson (const ScoreEvent& event)
{
    return { { "start", event.start.toString() },
        { "length", event.length.toString() },
        { "fadeOutTime", event.fadeOutTime.toString() },
        { "audioFileId", event.audioFile->id },
        { "gainRectifier", static_cast<double> (event.gainRectifier) } };
}

json partJson (const ScorePart& part)
{
    return { { "theme", part.theme != nullptr ? part.theme->id : -1 },
        { "loopList", idList (part.loopList) },
        { "eventList", idList (part.eventList) },
        { "currentPartName", part.currentPartName },
        { "minTargetLoopLufs", part.minTargetLoopLufs },
        { "maxTargetLoopLufs", part.maxTargetLoopLufs },
        { "maxLoopCount", part.maxLoopCount },
        { "useLufsTarget", part.useLufsTarget },
        { "eventCount", part.eventCount } };
}
} // namespace

//==============================================================================
ProjectData::ProjectData()
{
    for (auto type : { ScorePartType::Start, ScorePartType::BuildUp, ScorePartType::Climax, ScorePartType::BuildDown, ScorePartType::SonicLogo })
    {
        auto section = std::make_unique<SectionSettings>();
        section->timeMarker.type = type;
        section->timeMarker.usesTheme = type == ScorePartType::Climax;
        section->timeMarker.uniqueId = takeUniqueId();
        sections.add (std::move (section));
    }
}

std::vector<TimeMarker> ProjectData::markers() const
{
    std::vector<TimeMarker> result;
    result.reserve (sections.list.size());
    for (const auto& section : sections.list)
        result.push_back (section->timeMarker);

    return result;
}

//==============================================================================
nlohmann::json ProjectData::serialize() const
{
    json sectionList;
    for (const auto& section : sections.list)
        sectionList.push_back (sectionJson (*section));

    json events;
    for (const auto& event : score.events)
        if (event.audioFile != nullptr)
            events.push_back (eventJson (event));

    json parts;
    for (const auto& part : score.parts)
        parts.push_back (partJson (part));

    json result;
    result["sections"] = std::move (sectionList);
    result["packageId"] = packageId;
    result["videoUrl"] = videoUrl.toString (false).toStdString();
    result["score"] = { { "events", std::move (events) }, { "parts", std::move (parts) } };
    result["scoreTrackSettings"] = scoreTrackSettings.serialize();
    result["sourceTrackSettings"] = sourceTrackSettings.serialize();
    return result;
}

void ProjectData::unserialize (const nlohmann::json& data, PackageLookup& assets)
{
    auto document = fromJson (data, assets);
    *this = std::move (document); // assignment keeps the track settings objects in place
    assets.selectPackage (packageId);
}

ProjectData ProjectData::fromJson (nlohmann::json data, PackageLookup& assets)
{
    ProjectData document { WithoutSections() };

    // One stable sort at the end orders them as adding them one by one would, in n log n.
    for (auto& element : Reader::readList (data, "sections", maxSections))
        document.sections.list.push_back (readSection (element));

    document.sections.sort();

    document.videoUrl = readVideoUrl (Reader::member (data, "videoUrl"));
    document.packageId = readId (Reader::member (data, "packageId"));

    auto* package = assets.findPackage (document.packageId);
    const SampleResolver samples (package != nullptr ? package : assets.getCurrentPackage());

    auto& score = Reader::member (data, "score");
    const auto markers = document.markers();

    for (auto& element : Reader::readList (score, "events"))
    {
        ScoreEvent event;
        if (readEvent (element, samples, event))
            document.score.events.push_back (event);
    }

    auto& parts = Reader::readList (score, "parts", maxSections);
    if (parts.size() > markers.size())
        throw std::out_of_range ("more parts than sections");

    for (size_t i = 0; i < parts.size(); ++i)
        document.score.parts.push_back (readPart (parts[i], markers[i], samples));

    if (data.contains ("scoreTrackSettings"))
        document.scoreTrackSettings = TrackSettings (data["scoreTrackSettings"]);
    if (data.contains ("sourceTrackSettings"))
        document.sourceTrackSettings = TrackSettings (data["sourceTrackSettings"]);

    return document;
}
