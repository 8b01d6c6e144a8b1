/*
 * Turns the best audio stream of a video into a stereo 16-bit WAV file. Packets are decoded to
 * frames; each frame is padded with silence or trimmed at its start to fit its timestamp, then
 * resampled and appended to a buffered temporary file. The first decoded frame fixes the input
 * format for the whole run. The steps run in a set order and stop at the first failure, and the
 * output is renamed into place only after decoder and resampler are drained.
 */
#include "media/SourceAudioExtractor.h"

#include "media/MediaInput.h"
#include "media/WavHeader.h"
#include "tables/DescriptorWriter.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <limits>
#include <unistd.h>
#include <vector>

namespace
{
constexpr int outputRate = 44100;
constexpr int bytesPerFrame = 4; // 2 channels of 16 bits
constexpr int silenceChunk = 4096;

/** The WAV file being written: a temporary beside the target, buffered, header written last,
    renamed over the target only by commit. Removes the temporary when it is not committed. */
class WavOutput
{
public:
    explicit WavOutput (std::string targetPath)
        : target (std::move (targetPath))
    {
    }

    ~WavOutput()
    {
        if (fd >= 0)
            ::close (fd);
        if (! temporary.empty())
            ::unlink (temporary.c_str());
    }

    // The temporary sits in the target's own folder, so the rename in commit stays on one file
    // system and replaces the target in one step. For /a/out.wav the pattern is
    // /a/.out.wav.XXXXXX.
    bool create()
    {
        const auto slash = target.find_last_of ('/');
        const auto folder = slash == std::string::npos ? std::string (".") : target.substr (0, slash);
        const auto name = slash == std::string::npos ? target : target.substr (slash + 1);
        auto pattern = folder + "/." + name + ".XXXXXX";

        fd = ::mkostemp (pattern.data(), O_CLOEXEC);
        if (fd < 0)
            return false;

        temporary = pattern;
        buffer.resize (1 << 20);
        // Zeros hold the header's place, since the data size is known only at the end; they go
        // through append, not appendSamples, so they don't count as sample bytes.
        const std::array<uint8_t, WavHeader::size> placeholder{};
        return append (placeholder.data(), placeholder.size());
    }

    bool appendSamples (const uint8_t* bytes, size_t count)
    {
        dataBytes += (int64_t) count;
        return append (bytes, count);
    }

    bool isTooLong (size_t more) const noexcept { return dataBytes + (int64_t) more > WavHeader::maxDataBytes; }

    /** Writes what is buffered, then the header, closes and renames. */
    bool commit()
    {
        const auto header = WavHeader::make (2, outputRate, 16, (uint32_t) dataBytes);
        // pwrite at offset 0 overwrites the placeholder and leaves the samples behind it as they
        // are.
        auto ok = flush() && ::pwrite (fd, header.data(), header.size(), 0) == (ssize_t) header.size();
        // close stands first so the descriptor is closed even after a failed write; its own
        // failure counts too, as a file system may report a write error only there.
        ok = (::close (fd) == 0) && ok;
        fd = -1;

        if (! ok || ::rename (temporary.c_str(), target.c_str()) != 0)
            return false;

        temporary.clear();
        return true;
    }

private:
    // Bytes keep their order: a block that does not fit beside the buffered ones forces a flush
    // first, and one larger than the whole buffer then goes straight to the descriptor.
    bool append (const uint8_t* bytes, size_t count)
    {
        if (used + count > buffer.size() && ! flush())
            return false;

        if (count > buffer.size())
            return DescriptorWriter::writeAll (fd, reinterpret_cast<const char*> (bytes), count);

        std::memcpy (buffer.data() + used, bytes, count);
        used += count;
        return true;
    }

    bool flush()
    {
        const auto ok = DescriptorWriter::writeAll (fd, buffer.data(), used);
        used = 0;
        return ok;
    }

    std::string target, temporary;
    int fd = -1;
    std::vector<char> buffer;
    size_t used = 0;
    int64_t dataBytes = 0;
};

bool sameFormat (const AVFrame& a, const AVFrame& b)
{
    return a.format == b.format && a.sample_rate == b.sample_rate && av_channel_layout_compare (&a.ch_layout, &b.ch_layout) == 0;
}

/** One extraction: decodes the chosen stream, places each frame at its time and converts it. */
class Extraction
{
public:
    Extraction (const std::string& inputPath, WavOutput& outputToUse)
        : inputFile (juce::String::fromUTF8 (inputPath.c_str()))
        , output (outputToUse)
    {
    }

    juce::Result run()
    {
        // Each step relies on what the ones before it set up. The output is created only once a
        // decoder is open, so a video without sound makes no temporary file.
        for (auto step : { &Extraction::openInput, &Extraction::openDecoder, &Extraction::createOutput, &Extraction::decodeAll })
            if (auto result = (this->*step)(); result.failed())
                return result;

        return juce::Result::ok();
    }

private:
    juce::Result openInput()
    {
        input = MediaInput::open (inputFile, MediaInput::Kind::video).context;
        if (input == nullptr)
            return juce::Result::fail ("Failed to open input file.");

        if (avformat_find_stream_info (input.get(), nullptr) < 0)
            return juce::Result::fail ("Failed to read stream info.");

        return juce::Result::ok();
    }

    juce::Result openDecoder()
    {
        const AVCodec* codec = nullptr;
        streamIndex = av_find_best_stream (input.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
        if (streamIndex == AVERROR_STREAM_NOT_FOUND)
            return juce::Result::fail ("No audio stream found.");

        if (streamIndex < 0)
            return juce::Result::fail ("Failed to open audio decoder.");

        // Only once the stream information is read: FFmpeg warns of a stream discarded before
        // as one whose parameters it could not find.
        for (unsigned int i = 0; i < input->nb_streams; ++i)
            if ((int) i != streamIndex)
                input->streams[i]->discard = AVDISCARD_ALL;

        stream = input->streams[streamIndex];
        decoder.reset (avcodec_alloc_context3 (codec));
        if (decoder == nullptr || avcodec_parameters_to_context (decoder.get(), stream->codecpar) < 0)
            return juce::Result::fail ("Failed to open audio decoder.");

        // Tells the decoder the unit of packet timestamps; FFmpeg needs it to move a frame's
        // timestamp when it drops priming samples from the front.
        decoder->pkt_timebase = stream->time_base;
        if (avcodec_open2 (decoder.get(), codec, nullptr) < 0)
            return juce::Result::fail ("Failed to open audio decoder.");

        packet.reset (av_packet_alloc());
        frame.reset (av_frame_alloc());
        if (packet == nullptr || frame == nullptr)
            return juce::Result::fail ("Out of memory.");

        return juce::Result::ok();
    }

    juce::Result createOutput()
    {
        return output.create() ? juce::Result::ok() : juce::Result::fail ("Failed to open output file.");
    }

    juce::Result decodeAll()
    {
        while (av_read_frame (input.get(), packet.get()) >= 0)
        {
            auto result = packet->stream_index == streamIndex ? decode (packet.get()) : juce::Result::ok();
            av_packet_unref (packet.get());
            if (result.failed())
                return result;
        }

        // A null packet puts the decoder in draining mode, which releases the frames it still
        // holds back.
        if (auto result = decode (nullptr); result.failed())
            return result;

        if (resampler == nullptr)
            return juce::Result::fail ("Failed to decode the audio stream.");

        return convert (nullptr, 0);
    }

    /** Sends a packet (null: the end) and places every frame it gives. A packet the decoder
        refuses is skipped. */
    juce::Result decode (const AVPacket* toSend)
    {
        if (avcodec_send_packet (decoder.get(), toSend) < 0)
            return juce::Result::ok();

        // Frames are taken until the decoder wants more input or has ended, so the next packet is
        // not refused because output is still waiting.
        while (avcodec_receive_frame (decoder.get(), frame.get()) == 0)
        {
            auto result = place (*frame);
            av_frame_unref (frame.get());
            if (result.failed())
                return result;
        }

        return juce::Result::ok();
    }

    // Fits a frame to the timeline, measured in samples at the sound's own rate. With 48000 Hz and
    // 48000 samples placed, a frame that starts at 1.5 s has start 72000 and gap 24000, so 24000
    // samples of silence go first. A frame of 1024 samples at -512 with nothing placed loses its
    // first 512. A frame without a timestamp simply follows the last one.
    juce::Result place (const AVFrame& decoded)
    {
        if (resampler == nullptr)
        {
            if (auto result = setUpResampler (decoded); result.failed())
                return result;
        }
        else if (! sameFormat (decoded, *silence))
        {
            return juce::Result::fail ("The audio format changes within the stream.");
        }

        auto skip = 0;
        if (decoded.best_effort_timestamp != AV_NOPTS_VALUE)
        {
            const auto start = av_rescale_q (decoded.best_effort_timestamp, stream->time_base, AVRational{ 1, decoded.sample_rate });
            const auto gap = start - placedSamples;
            // One millisecond, 48 samples at 48000 Hz: rounded timestamps would otherwise insert
            // or cut a few samples at frame borders. Small differences do not build up unnoticed,
            // since the gap is measured against all samples placed so far.
            const auto tolerance = decoded.sample_rate / 1000;

            if (gap > tolerance)
            {
                // Where the movie's duration is known, padding stops there, so a stray timestamp
                // far ahead can't fill the disk with silence; past that limit the count is zero or
                // negative and writeSilence does nothing.
                if (auto result = writeSilence (std::min (start, paddingLimit) - placedSamples); result.failed())
                    return result;
            }
            else if (gap < -tolerance)
            {
                skip = (int) std::min<int64_t> (-gap, decoded.nb_samples);
            }
        }

        return convertFrom (decoded, skip);
    }

    juce::Result setUpResampler (const AVFrame& first)
    {
        // An unspecified layout has a channel count but no speaker order, so FFmpeg's default for
        // that count stands in, such as stereo for 2.
        AVChannelLayout inputLayout{};
        if (first.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
            av_channel_layout_default (&inputLayout, first.ch_layout.nb_channels);
        else
            av_channel_layout_copy (&inputLayout, &first.ch_layout);

        AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
        SwrContext* context = nullptr;
        const auto status = swr_alloc_set_opts2 (&context, &stereo, AV_SAMPLE_FMT_S16, outputRate, &inputLayout, (AVSampleFormat) first.format, first.sample_rate, 0, nullptr);
        av_channel_layout_uninit (&inputLayout);
        // Owned before the status is checked, so the context is freed even when swr_init fails.
        resampler.reset (context);

        if (status < 0 || swr_init (resampler.get()) < 0)
            return juce::Result::fail ("Failed to set up the resampler.");

        silence.reset (av_frame_alloc());
        // Keeps the frame's own layout, not the default chosen above, because sameFormat compares
        // later frames with this one.
        if (silence == nullptr || av_channel_layout_copy (&silence->ch_layout, &first.ch_layout) < 0)
            return juce::Result::fail ("Out of memory.");

        silence->format = first.format;
        silence->sample_rate = first.sample_rate;
        silence->nb_samples = silenceChunk;
        if (av_frame_get_buffer (silence.get(), 0) < 0)
            return juce::Result::fail ("Out of memory.");

        av_samples_set_silence (silence->extended_data, 0, silenceChunk, first.ch_layout.nb_channels, (AVSampleFormat) first.format);

        // The duration is in microseconds: 10 s gives 10000000, or 480000 samples at 48000 Hz. An
        // unknown duration leaves padding without a limit.
        paddingLimit = input->duration != AV_NOPTS_VALUE ? av_rescale (input->duration, first.sample_rate, AV_TIME_BASE)
                                                         : std::numeric_limits<int64_t>::max();
        return juce::Result::ok();
    }

    juce::Result writeSilence (int64_t count)
    {
        while (count > 0)
        {
            // A short chunk uses the tail of the silent frame: 5000 samples take 4096 with skip 0,
            // then 904 with skip 3192.
            const auto chunk = (int) std::min<int64_t> (count, silenceChunk);
            if (auto result = convertFrom (*silence, silenceChunk - chunk); result.failed())
                return result;

            count -= chunk;
        }

        return juce::Result::ok();
    }

    /** Converts the frame's samples from skip on and counts them as placed. */
    juce::Result convertFrom (const AVFrame& source, int skip)
    {
        const auto count = source.nb_samples - skip;
        if (count <= 0)
            return juce::Result::ok();

        const auto format = (AVSampleFormat) source.format;
        const auto planar = av_sample_fmt_is_planar (format) != 0;
        const auto channels = source.ch_layout.nb_channels;
        // Planar audio has one plane per channel, packed audio a single one with the channels
        // interleaved. Skipping 10 float samples of stereo moves 40 bytes in each plane, or 80 in
        // the packed one.
        const auto offset = skip * av_get_bytes_per_sample (format) * (planar ? 1 : channels);

        planes.resize ((size_t) (planar ? channels : 1));
        for (size_t i = 0; i < planes.size(); ++i)
            planes[i] = source.extended_data[i] + offset;

        // Counts input samples, silence included and skipped ones left out, so place can compare
        // it with the next timestamp.
        placedSamples += count;
        return convert (planes.data(), count);
    }

    /** Feeds count samples to the resampler (none with null planes: drains it to the end) and
        appends what comes out. */
    juce::Result convert (const uint8_t** inputPlanes, int count)
    {
        do
        {
            // swr_get_out_samples gives an upper bound that includes samples held inside the
            // resampler; the minimum keeps room for draining, when no input is given.
            const auto room = std::max (swr_get_out_samples (resampler.get(), count), 4096);
            if (converted.size() < (size_t) room * bytesPerFrame)
                converted.resize ((size_t) room * bytesPerFrame);
            auto* destination = converted.data();
            const auto made = swr_convert (resampler.get(), &destination, room, inputPlanes, count);

            if (made < 0)
                return juce::Result::fail ("Failed to convert the audio.");

            const auto bytes = (size_t) made * bytesPerFrame;
            if (output.isTooLong (bytes))
                return juce::Result::fail ("The sound is too long for a WAV file.");

            if (! output.appendSamples (converted.data(), bytes))
                return juce::Result::fail ("Failed to write output file.");

            // With input one call is enough, as room covers the whole output; draining repeats
            // until nothing comes out.
            if (inputPlanes != nullptr || made == 0)
                return juce::Result::ok();
        } while (true);
    }

    juce::File inputFile;
    WavOutput& output;
    FfmpegHandles::Input input;
    FfmpegHandles::CodecContext decoder;
    FfmpegHandles::Resampler resampler;
    FfmpegHandles::Packet packet;
    FfmpegHandles::Frame frame, silence;
    AVStream* stream = nullptr;
    int streamIndex = -1;
    int64_t placedSamples = 0; // at the sound's own rate, from time 0
    int64_t paddingLimit = 0;
    std::vector<const uint8_t*> planes;
    std::vector<uint8_t> converted;
};

juce::Result extract (const std::string& inputPath, const std::string& outputPath)
{
    WavOutput output (outputPath);
    if (auto result = Extraction (inputPath, output).run(); result.failed())
        return result;

    return output.commit() ? juce::Result::ok() : juce::Result::fail ("Failed to write output file.");
}
} // namespace

juce::Result SourceAudioExtractor::extractSourceAudio (const std::string& inputPath, const std::string& outputPath)
{
    auto result = juce::Result::ok();

    // Exceptions, such as a failed allocation of the buffers, become a failed result and take the
    // same path below.
    try
    {
        result = extract (inputPath, outputPath);
    }
    catch (const std::exception& e)
    {
        result = juce::Result::fail (e.what());
    }

    if (result.wasOk())
    {
        std::cout << "Audio extraction completed: " << outputPath << std::endl;
        return result;
    }

    ::unlink (outputPath.c_str());
    std::cerr << "\xe2\x9d\x8c Error: " << result.getErrorMessage() << std::endl;
    return result;
}
