/*
 * Presents an MP3 file as a JUCE reader of float samples with an exact length. Opening scans all
 * packets once to count the frames, then lets that input go; the first read opens the file afresh
 * for decoding. Reads move forward through one decoded frame at a time, with frameStart giving
 * that frame's position in the file, and a read from before it starts again from the beginning.
 * Since reading changes this shared position, concurrent reads on one reader need outside locking.
 */
#include "media/FfmpegMp3Reader.h"

extern "C"
{
#include <libavutil/intreadwrite.h>
}

#include <algorithm>

namespace
{
/** The file opened by FFmpeg's MP3 demuxer alone, with its stream's parameters read; or null. */
FfmpegHandles::Input openInput (const juce::File& file)
{
    auto input = FfmpegHandles::openFile (file, "mp3").context;
    // Opening alone may leave the stream's parameters incomplete; this call reads ahead to fill
    // them in, and a failure closes the input.
    return input != nullptr && avformat_find_stream_info (input.get(), nullptr) >= 0 ? std::move (input) : FfmpegHandles::Input();
}

int findAudioStream (AVFormatContext& context)
{
    return av_find_best_stream (&context, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
}

/**
    The frames the decoder will give, from the frame headers alone: every packet's duration,
    less what the file asks to skip at its start and to discard at its end.
*/
juce::int64 countFrames (AVFormatContext& context, int streamIndex)
{
    const auto& stream = *context.streams[streamIndex];
    const AVRational perFrame { 1, stream.codecpar->sample_rate };
    const FfmpegHandles::Packet packet (av_packet_alloc());
    juce::int64 total = 0;

    if (packet == nullptr)
        return 0;

    // This runs the demuxer to its end, so the context cannot be used for decoding afterwards
    // without seeking or reopening.
    while (av_read_frame (&context, packet.get()) >= 0)
    {
        if (packet->stream_index == streamIndex)
        {
            // Converts ticks to sample frames: at 44100 Hz in a time base of 1/14112000, 368640
            // ticks become 1152 frames.
            total += av_rescale_q (packet->duration, stream.time_base, perFrame);
            size_t size = 0;

            // The side data begins with two little-endian 32-bit counts, the samples to skip at
            // the start and those to discard at the end, hence the minimum of 8 bytes.
            if (const auto* skip = av_packet_get_side_data (packet.get(), AV_PKT_DATA_SKIP_SAMPLES, &size); skip != nullptr && size >= 8)
                total -= static_cast<juce::int64> (AV_RL32 (skip)) + static_cast<juce::int64> (AV_RL32 (skip + 4));
        }

        av_packet_unref (packet.get());
    }

    // Skips larger than the durations must not give a negative length; open refuses a file whose
    // count is zero.
    return std::max<juce::int64> (0, total);
}

bool holdsFloats (const AVFrame& frame)
{
    // copyFromFrame reads the data as floats, so a frame in another sample format must not reach
    // it.
    const auto format = static_cast<AVSampleFormat> (frame.format);
    return (format == AV_SAMPLE_FMT_FLTP || format == AV_SAMPLE_FMT_FLT) && frame.ch_layout.nb_channels > 0;
}
} // namespace

//==============================================================================
struct FfmpegMp3Reader::Decoding
{
    FfmpegHandles::Input input;
    FfmpegHandles::CodecContext codec;
    FfmpegHandles::Packet packet { av_packet_alloc() };
    // A new frame holds zero samples, which makes the first read decode before it copies.
    FfmpegHandles::Frame frame { av_frame_alloc() };
    int streamIndex = -1;
    // Set once the decoder has been told that no more packets will come.
    bool flushed = false;
};

std::unique_ptr<FfmpegMp3Reader> FfmpegMp3Reader::open (const juce::File& file, juce::InputStream* stream)
{
    const auto input = openInput (file);
    const auto index = input != nullptr ? findAudioStream (*input) : -1;

    if (index < 0)
        return nullptr;

    const auto& parameters = *input->streams[index]->codecpar;
    const auto channels = parameters.ch_layout.nb_channels;

    if (channels <= 0 || parameters.sample_rate <= 0 || avcodec_find_decoder (parameters.codec_id) == nullptr)
        return nullptr;

    const auto frames = countFrames (*input, index);

    if (frames <= 0)
        return nullptr;

    std::unique_ptr<FfmpegMp3Reader> reader (new FfmpegMp3Reader (file, stream));
    reader->sampleRate = parameters.sample_rate;
    reader->numChannels = static_cast<unsigned int> (channels);
    reader->lengthInSamples = frames;
    // Together with the float flag this tells JUCE that the int buffers it passes to readSamples
    // carry 32-bit floats.
    reader->bitsPerSample = 32;
    reader->usesFloatingPointData = true;
    return reader;
}

FfmpegMp3Reader::FfmpegMp3Reader (const juce::File& fileToRead, juce::InputStream* stream)
    : juce::AudioFormatReader (stream, "MP3 file"), file (fileToRead)
{
}

FfmpegMp3Reader::~FfmpegMp3Reader() = default;

bool FfmpegMp3Reader::restart()
{
    // Dropped first, so after a failed restart decoding is null and the next read that needs
    // samples tries again.
    decoding.reset();
    frameStart = 0;

    auto next = std::make_unique<Decoding>();
    next->input = openInput (file);
    next->streamIndex = next->input != nullptr ? findAudioStream (*next->input) : -1;

    if (next->streamIndex < 0 || next->packet == nullptr || next->frame == nullptr)
        return false;

    const auto& stream = *next->input->streams[next->streamIndex];
    const auto* codec = avcodec_find_decoder (stream.codecpar->codec_id);
    next->codec.reset (codec != nullptr ? avcodec_alloc_context3 (codec) : nullptr);

    if (next->codec == nullptr || avcodec_parameters_to_context (next->codec.get(), stream.codecpar) < 0)
        return false;

    // The decoder needs the packets' time base to correct timestamps when it drops samples the
    // file asks to skip.
    next->codec->pkt_timebase = stream.time_base;

    if (avcodec_open2 (next->codec.get(), codec, nullptr) < 0)
        return false;

    // Stored only when fully opened, so a non-null decoding always has a codec, packet and frame.
    decoding = std::move (next);
    return true;
}

// Packets the decoder refuses are passed over, as FFmpeg's own tool does.
bool FfmpegMp3Reader::decodeNextFrame()
{
    auto& d = *decoding;
    // Must precede the unref, which resets the sample count to zero. After a failed call the held
    // frame is empty, so calling again does not move the position.
    frameStart += d.frame->nb_samples;
    av_frame_unref (d.frame.get());

    for (;;)
    {
        // Frames are drained before more input is sent, since one packet need not yield exactly
        // one frame.
        const auto received = avcodec_receive_frame (d.codec.get(), d.frame.get());

        if (received == 0)
        {
            if (d.frame->nb_samples == 0)
                continue;

            if (holdsFloats (*d.frame))
                return true;

            av_frame_unref (d.frame.get());
            return false;
        }

        // Once flushed there is nothing left to feed, so any error ends the stream; going on would
        // loop without progress.
        if (received == AVERROR_EOF || d.flushed)
            return false;

        if (av_read_frame (d.input.get(), d.packet.get()) < 0)
        {
            // The null packet starts draining, so frames still held in the decoder come out before
            // the end is reported. A read error is treated like the end of the file.
            avcodec_send_packet (d.codec.get(), nullptr);
            d.flushed = true;
            continue;
        }

        if (d.packet->stream_index == d.streamIndex)
            avcodec_send_packet (d.codec.get(), d.packet.get());

        av_packet_unref (d.packet.get());
    }
}

void FfmpegMp3Reader::copyFromFrame (int* const* destChannels, int numDestChannels, int destOffset, juce::int64 frameOffset, int count) const
{
    const auto& frame = *decoding->frame;
    const auto frameChannels = frame.ch_layout.nb_channels;
    const auto planar = av_sample_fmt_is_planar (static_cast<AVSampleFormat> (frame.format)) != 0;

    for (int c = 0; c < std::min (numDestChannels, static_cast<int> (numChannels)); ++c)
    {
        if (destChannels[c] == nullptr)
            continue;

        // A frame with fewer channels than the file's first feeds the others from its last one.
        const auto source = std::min (c, frameChannels - 1);
        // The int buffer really holds floats of the same size, so the offset counts samples either
        // way.
        auto* out = reinterpret_cast<float*> (destChannels[c]) + destOffset;

        if (planar)
        {
            const auto* in = reinterpret_cast<const float*> (frame.extended_data[source]) + frameOffset;
            std::copy (in, in + count, out);
        }
        else
        {
            // Interleaved samples of one channel lie frameChannels apart: in stereo, frame offset
            // 10 of the second channel is index 21, and the next is 23.
            const auto* in = reinterpret_cast<const float*> (frame.extended_data[0]) + frameOffset * frameChannels + source;

            for (int i = 0; i < count; ++i)
                out[i] = in[i * frameChannels];
        }
    }
}

bool FfmpegMp3Reader::readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                                   juce::int64 startSampleInFile, int numSamples)
{
    // Takes numSamples by reference: it silences a request that runs past the end and shortens the
    // count to what is available, possibly to zero or less.
    clearSamplesBeyondAvailableLength (destChannels, numDestChannels, startOffsetInDestBuffer, startSampleInFile,
                                       numSamples, lengthInSamples);

    const auto clear = [&] (int count)
    {
        for (int c = 0; c < numDestChannels; ++c)
            if (destChannels[c] != nullptr)
                std::fill_n (reinterpret_cast<float*> (destChannels[c]) + startOffsetInDestBuffer, count, 0.0f);
    };

    if (startSampleInFile < 0)
    {
        // Positions before the file are silence: a request for 512 samples from -100 clears 100,
        // then reads 412 from sample 0.
        const auto before = static_cast<int> (std::min<juce::int64> (-startSampleInFile, std::max (numSamples, 0)));
        clear (before);
        startOffsetInDestBuffer += before;
        startSampleInFile += before;
        numSamples -= before;
    }

    if (numSamples <= 0)
        return true;

    // There is no seeking: a backward jump reopens the file, and a forward one decodes every frame
    // in between, so its cost grows with the distance.
    if ((decoding == nullptr || startSampleInFile < frameStart) && ! restart())
        return false;

    while (numSamples > 0)
    {
        const auto held = static_cast<juce::int64> (decoding->frame->nb_samples);

        if (startSampleInFile >= frameStart + held)
        {
            // A decode that ends before the length its headers promised reads as silence.
            if (! decodeNextFrame())
            {
                clear (numSamples);
                return true;
            }

            continue;
        }

        const auto offset = startSampleInFile - frameStart;
        // With 1152 samples held from position 1152, a request for 1000 from 2000 copies 304 at
        // offset 848; the remaining 696 start at 2304, in the next frame.
        const auto count = static_cast<int> (std::min<juce::int64> (numSamples, held - offset));
        copyFromFrame (destChannels, numDestChannels, startOffsetInDestBuffer, offset, count);
        startOffsetInDestBuffer += count;
        startSampleInFile += count;
        numSamples -= count;
    }

    return true;
}
