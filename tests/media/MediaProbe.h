#pragma once

#include "FfmpegTool.h"

#include <juce_core/juce_core.h>

#include <map>
#include <vector>

/** What ffprobe reports of a media file, read in one run of the tool (which takes a good part
    of a second to start), in forms tests compare. */
struct MediaProbe
{
    explicit MediaProbe (const juce::File& file)
    {
        const auto text = FfmpegTool::ffprobe ({ "-show_entries",
            "stream=index,codec_type,codec_name,codec_tag_string,channels,sample_rate,duration"
            ":stream_side_data=rotation:stream_disposition=attached_pic:format=duration"
            ":packet=stream_index,pts_time,dts_time,duration_time,data_hash",
            "-show_data_hash",
            "md5",
            "-of",
            "compact",
            file.getFullPathName() });

        for (const auto& line : juce::StringArray::fromLines (text.trim()))
        {
            const auto section = line.upToFirstOccurrenceOf ("|", false, false);
            const auto fields = fieldsOf (line.fromFirstOccurrenceOf ("|", false, false));

            if (section == "stream")
                streams.push_back (fields);
            else if (section == "format")
                duration = fields["duration"].getDoubleValue();
            else if (section == "packet")
                packets[fields["stream_index"].getIntValue()] << line.fromFirstOccurrenceOf ("|pts_time", false, false) << "\n";
        }
    }

    /** One entry per stream: index, codec_type, codec_name, codec_tag_string, channels,
        sample_rate, duration, rotation (display matrix) and attached_pic. */
    std::vector<juce::StringPairArray> streams;

    double duration = 0.0;

    /** Per stream index, every packet: times in seconds, duration and an MD5 of its data. */
    std::map<int, juce::String> packets;

private:
    static juce::StringPairArray fieldsOf (const juce::String& line)
    {
        juce::StringPairArray fields;
        for (const auto& field : juce::StringArray::fromTokens (line, "|", ""))
            fields.set (field.upToFirstOccurrenceOf ("=", false, false).replace ("disposition:", ""), field.fromFirstOccurrenceOf ("=", false, false));
        return fields;
    }
};
