#include "media/MediaInput.h"

namespace
{
// Demuxer names as FFmpeg registers them; a whitelist entry matches any name of the list.
const char* formatWhitelist (MediaInput::Kind kind)
{
    return kind == MediaInput::Kind::video ? "mov,mp4,m4a,3gp,3g2,mj2" : "wav";
}

bool isCoverPicture (const AVStream& stream)
{
    return (stream.disposition & AV_DISPOSITION_ATTACHED_PIC) != 0;
}
} // namespace

MediaInput::Opened MediaInput::open (const juce::File& file, Kind kind)
{
    auto opened = FfmpegHandles::openFile (file, formatWhitelist (kind));
    if (opened.formatRefused)
        opened.error = kind == Kind::video ? "Not a supported video file" : "Not a WAV file";

    return opened;
}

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
