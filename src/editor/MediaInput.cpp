/*
 * Opens a local media file with FFmpeg and picks its picture stream. The path is checked first,
 * then FFmpeg may try only the demuxers of the wanted kind; the caller gets either an owning
 * handle or an error text, not both.
 */
#include "editor/MediaInput.h"

#include <cstring>
#include <sys/stat.h>

namespace
{
// Demuxer names as FFmpeg registers them; a whitelist entry matches any name of the list.
const char* formatWhitelist (MediaInput::Kind kind)
{
    return kind == MediaInput::Kind::video ? "mov,mp4,m4a,3gp,3g2,mj2" : "wav";
}

juce::String regularFileProblem (const juce::File& file)
{
    struct stat info {};
    // Checked before FFmpeg opens the path, since opening a pipe can wait for a writer.
    if (::stat (file.getFullPathName().toRawUTF8(), &info) != 0)
        return juce::String (std::strerror (errno));

    return S_ISREG (info.st_mode) ? juce::String() : juce::String ("Not a regular file");
}

bool isCoverPicture (const AVStream& stream)
{
    return (stream.disposition & AV_DISPOSITION_ATTACHED_PIC) != 0;
}
} // namespace

MediaInput::Opened MediaInput::open (const juce::File& file, Kind kind)
{
    if (auto problem = regularFileProblem (file); problem.isNotEmpty())
        return { nullptr, problem };

    AVDictionary* options = nullptr;
    av_dict_set (&options, "protocol_whitelist", "file", 0);
    av_dict_set (&options, "format_whitelist", formatWhitelist (kind), 0);

    AVFormatContext* context = nullptr;
    // The prefix names the protocol outright, so the path is not searched for one.
    const auto url = "file:" + file.getFullPathName().toStdString();
    const auto status = avformat_open_input (&context, url.c_str(), nullptr, &options);
    // FFmpeg leaves the entries it did not use in the dictionary, so it is freed on success and
    // failure alike.
    av_dict_free (&options);

    if (status < 0)
    {
        char text[AV_ERROR_MAX_STRING_SIZE] = {};
        av_strerror (status, text, sizeof (text));
        return { nullptr, juce::String (text) };
    }

    return { FfmpegHandles::Input (context), {} };
}

// Returns a stream index or a negative FFmpeg error. The second search names the stream, so that
// decoder belongs to the stream returned.
int MediaInput::findPictureStream (AVFormatContext& input, const AVCodec** decoder)
{
    const auto best = av_find_best_stream (&input, AVMEDIA_TYPE_VIDEO, -1, -1, decoder, 0);
    if (best < 0 || ! isCoverPicture (*input.streams[best]))
        return best;

    // FFmpeg ranked a cover picture first: take the first moving picture instead.
    for (unsigned int i = 0; i < input.nb_streams; ++i)
        if (input.streams[i]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && ! isCoverPicture (*input.streams[i]))
            return av_find_best_stream (&input, AVMEDIA_TYPE_VIDEO, (int) i, -1, decoder, 0);

    return AVERROR_STREAM_NOT_FOUND;
}
