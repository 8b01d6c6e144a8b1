/*
 * Builds a video file from the picture packets of one input, copied without decoding, and the
 * sound of another, encoded anew as AAC. exportVideoWithAudio runs one Export through a fixed list
 * of steps that stops at the first error text. During copyAndEncode the audio thread passes sound
 * from decoder to resampler, FIFO and encoder and pushes the packets into audioPackets, while the
 * calling thread writes both streams, taking the one that lies behind. Whatever the outcome, that
 * thread is joined before the working state goes, and a failed export's output file is deleted
 * afterwards.
 */
#include "media/VideoExporter.h"

#include "media/EncodedPacketQueue.h"
#include "media/MediaInput.h"

#include <algorithm>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
using Error = std::string; // empty: no failure

/** The texts of one phase of the audio encoding (main loop, decoder flush, resampler drain). */
struct PhaseTexts
{
    const char* fifoRead;
    const char* send;
    // Travels with each packet through the queue, because the write that may fail happens on the
    // calling thread.
    const char* write;
    const char* receive;
    const char* convert;
    const char* fifoWrite;
};

// These lists fill the fields by position, and as all of them are plain texts, a swapped pair
// would compile unnoticed.
const PhaseTexts mainLoopTexts{ "Error reading from FIFO", "Error sending frame to encoder", "Error while writing audio packet", "Error receiving packet from encoder", "Error while converting audio", "av_audio_fifo_write wrote fewer samples than expected" };
const PhaseTexts flushTexts{ "Error reading from FIFO (flush)", "Error sending frame to encoder (flush)", "Error writing audio packet (flush)", "Error receiving packet from encoder (flush)", "Error while converting audio (flush)", "av_audio_fifo_write wrote fewer samples than expected (flush)\n" };
const PhaseTexts drainTexts{ "Error reading from FIFO during drain", "Error sending frame to encoder during drain", "Error while writing audio packet (drain)", "Error receiving packet from encoder during drain", "Error while draining resampler", "av_audio_fifo_write wrote fewer samples than expected (drain)\n" };

// The encoder's lists of rates and formats (moved to avcodec_get_supported_config after 5.1).
std::vector<int> supportedRates (const AVCodec& codec)
{
    // The list ends with 0; a null list means the encoder names no rates, and the result is empty.
    std::vector<int> rates;
    for (auto* rate = codec.supported_samplerates; rate != nullptr && *rate != 0; ++rate)
        rates.push_back (*rate);
    return rates;
}

std::vector<AVSampleFormat> supportedFormats (const AVCodec& codec)
{
    std::vector<AVSampleFormat> formats;
    for (auto* format = codec.sample_fmts; format != nullptr && *format != AV_SAMPLE_FMT_NONE; ++format)
        formats.push_back (*format);
    return formats;
}

// Keeps the source's rate where the encoder lists it, which spares a rate conversion. Otherwise
// the first listed rate is taken, or, without a list, the source's own, with 48000 when that is 0.
int chooseRate (const AVCodec& encoder, int decoderRate)
{
    const auto rates = supportedRates (encoder);
    if (rates.empty())
        return decoderRate != 0 ? decoderRate : 48000;

    return std::find (rates.begin(), rates.end(), decoderRate) != rates.end() ? decoderRate : rates.front();
}

// Planar float wins when it is listed or when there is no list; otherwise the first listed format
// is used.
AVSampleFormat chooseFormat (const AVCodec& encoder)
{
    const auto formats = supportedFormats (encoder);
    if (formats.empty() || std::find (formats.begin(), formats.end(), AV_SAMPLE_FMT_FLTP) != formats.end())
        return AV_SAMPLE_FMT_FLTP;

    return formats.front();
}

/** The source's codec tag when the output container knows it for the same codec or knows no
    tag for the codec at all; otherwise 0, letting the container choose. */
unsigned int keptCodecTag (const AVOutputFormat& format, const AVCodecParameters& source)
{
    // Only there because av_codec_get_tag2 needs somewhere to write; the value is not used.
    unsigned int containerTag = 0;
    if (format.codec_tag == nullptr || av_codec_get_id (format.codec_tag, source.codec_tag) == source.codec_id || av_codec_get_tag2 (format.codec_tag, source.codec_id, &containerTag) == 0)
        return source.codec_tag;

    return 0;
}

// Side data carries such things as the display matrix, without which a turned video would lose its
// rotation.
bool copySideData (const AVStream& from, AVStream& to)
{
    for (int i = 0; i < from.nb_side_data; ++i)
    {
        const auto& entry = from.side_data[i];
        // The new block belongs to the output stream, which frees it.
        auto* copy = av_stream_new_side_data (&to, entry.type, entry.size);
        if (copy == nullptr)
            return false;

        std::copy (entry.data, entry.data + entry.size, copy);
    }
    return true;
}

// Neither answer is a failure: the coder wants more input, or it has been drained completely.
bool isEndOrAgain (int status)
{
    return status == AVERROR (EAGAIN) || status == AVERROR_EOF;
}

// About 5 s of AAC: the encoder runs ahead of the picture copy, never far.
constexpr size_t queuedAudioPackets = 256;

/** One export: every piece of working state lives here and is freed when it goes.

    The sound is decoded, resampled and encoded on a thread of its own while the calling
    thread copies the picture; the two meet in audioPackets. The audio thread alone touches
    the audio input, the coders, the resampler, the FIFO, the frames and audioPacket; the
    calling thread alone touches the video input, the output and the progress. */
class Export
{
public:
    // Only the pointers are kept, so the path texts and the cancel flag must outlive the object.
    Export (const char* videoPathToUse, const char* audioPathToUse, const char* outputPathToUse, std::function<void (double)> progressToUse, const std::atomic<bool>* cancelledToUse)
        : videoPath (videoPathToUse)
        , audioPath (audioPathToUse)
        , outputPath (outputPathToUse)
        , progress (std::move (progressToUse))
        , cancelled (cancelledToUse)
    {
    }

    ~Export()
    {
        // Must come first: the audio thread uses the members about to be destroyed, and destroying
        // a std::thread that is still joinable ends the process.
        stopAudioThread();
        // A plain FFmpeg struct without an owning handle, so it is released by hand.
        av_channel_layout_uninit (&inputLayout);
    }

    Error run()
    {
        // The order matters: the output needs the input streams, the encoder needs the output's
        // format flags, the header needs both output streams, and the resampler needs both opened
        // coders.
        for (auto step : { &Export::openInputs, &Export::createOutput, &Export::openAudioCoders, &Export::writeHeader, &Export::prepareConversion, &Export::copyAndEncode, &Export::closeOutput })
            if (auto error = (this->*step)(); !error.empty())
                return error;

        return {};
    }

    bool hasCreatedOutput() const noexcept { return outputCreated; }

private:
    //==============================================================================
    Error openInputs()
    {
        // This level applies to the whole process, not just to this export.
        av_log_set_level (AV_LOG_ERROR);

        packet.reset (av_packet_alloc());
        heldPacket.reset (av_packet_alloc());
        audioPacket.reset (av_packet_alloc());
        if (packet == nullptr || heldPacket == nullptr || audioPacket == nullptr)
            return "Could not allocate packet";

        videoInput = MediaInput::open (juce::File (juce::String::fromUTF8 (videoPath)), MediaInput::Kind::video).context;
        if (videoInput == nullptr)
            return "Could not open input video";
        if (avformat_find_stream_info (videoInput.get(), nullptr) < 0)
            return "Failed to find video stream info";

        audioInput = MediaInput::open (juce::File (juce::String::fromUTF8 (audioPath)), MediaInput::Kind::wav).context;
        if (audioInput == nullptr)
            return "Could not open input audio";
        if (avformat_find_stream_info (audioInput.get(), nullptr) < 0)
            return "Failed to find audio stream info";

        // The picture is never decoded here, so no decoder is asked for.
        const auto videoIndex = MediaInput::findPictureStream (*videoInput, nullptr);
        if (videoIndex < 0)
            return "No video stream in input video";
        videoStream = videoInput->streams[videoIndex];

        // The loop condition stops at the first audio stream.
        for (unsigned int i = 0; i < audioInput->nb_streams && audioStream == nullptr; ++i)
            if (audioInput->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO)
                audioStream = audioInput->streams[i];
        if (audioStream == nullptr)
            return "No audio stream in input audio";

        // Stays 0 when neither the container nor the stream gives a duration; progress then
        // reports nothing before the final 1.0.
        totalSeconds = videoInput->duration != AV_NOPTS_VALUE ? (double) videoInput->duration / AV_TIME_BASE
            : videoStream->duration > 0                       ? (double) videoStream->duration * av_q2d (videoStream->time_base)
                                                              : 0.0;
        return {};
    }

    Error createOutput()
    {
        AVFormatContext* context = nullptr;
        // With no format given, FFmpeg picks the container from the output path's extension.
        if (avformat_alloc_output_context2 (&context, nullptr, nullptr, outputPath) < 0 || context == nullptr)
            return "Could not create output context";
        output.reset (context);

        outVideo = avformat_new_stream (output.get(), nullptr);
        if (outVideo == nullptr)
            return "Failed allocating output video stream";
        if (avcodec_parameters_copy (outVideo->codecpar, videoStream->codecpar) < 0)
            return "Failed to copy video codec parameters";

        // The copied parameters brought the source's tag along, which the output container might
        // refuse.
        outVideo->codecpar->codec_tag = keptCodecTag (*output->oformat, *videoStream->codecpar);
        // Only a wish: writing the header may change it. Packets are therefore rescaled to the
        // value found in outVideo when they are written.
        outVideo->time_base = videoStream->time_base;
        if (!copySideData (*videoStream, *outVideo))
            return "Failed to copy video codec parameters";

        return {};
    }

    Error openAudioCoders()
    {
        const auto* codec = avcodec_find_decoder (audioStream->codecpar->codec_id);
        if (codec == nullptr)
            return "Input audio decoder not found";
        decoder.reset (avcodec_alloc_context3 (codec));
        if (decoder == nullptr)
            return "Failed to allocate audio decoder context";
        if (avcodec_parameters_to_context (decoder.get(), audioStream->codecpar) < 0)
            return "Failed to copy audio codec params to decoder ctx";
        decoder->pkt_timebase = audioStream->time_base;
        if (avcodec_open2 (decoder.get(), codec, nullptr) < 0)
            return "Failed to open audio decoder";

        const auto* aac = avcodec_find_encoder (AV_CODEC_ID_AAC);
        if (aac == nullptr)
            return "AAC encoder not found";
        encoder.reset (avcodec_alloc_context3 (aac));
        if (encoder == nullptr)
            return "Failed to allocate audio encoder context";

        // Has to run after the decoder is open, as that may fill in its layout, and before the
        // next line, which uses channelCount.
        chooseInputLayout();
        av_channel_layout_default (&encoder->ch_layout, channelCount);
        encoder->sample_rate = chooseRate (*aac, decoder->sample_rate);
        encoder->sample_fmt = chooseFormat (*aac);
        encoder->bit_rate = 128000;
        // One tick per sample, so that the running sample count in sendFrame can serve directly as
        // the timestamp.
        encoder->time_base = AVRational{ 1, encoder->sample_rate };
        // Such containers keep the codec's setup data in their header instead of in the packets.
        // The flag has to be set before the encoder is opened.
        if ((output->oformat->flags & AVFMT_GLOBALHEADER) != 0)
            encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (avcodec_open2 (encoder.get(), aac, nullptr) < 0)
            return "Could not open audio encoder";

        outAudio = avformat_new_stream (output.get(), nullptr);
        if (outAudio == nullptr)
            return "Failed allocating output audio stream";
        // Read from the opened encoder, since opening it fills in the setup data and the frame
        // size.
        if (avcodec_parameters_from_context (outAudio->codecpar, encoder.get()) < 0)
            return "Failed to copy encoder params to output audio stream";
        outAudio->time_base = encoder->time_base;
        return {};
    }

    // Prefers what the opened decoder reports, then what the stream declares, and assumes stereo
    // when neither has any channels.
    void chooseInputLayout()
    {
        if (decoder->ch_layout.nb_channels > 0)
            av_channel_layout_copy (&inputLayout, &decoder->ch_layout);
        else if (audioStream->codecpar->ch_layout.nb_channels > 0)
            av_channel_layout_copy (&inputLayout, &audioStream->codecpar->ch_layout);
        else
            av_channel_layout_default (&inputLayout, 2);

        channelCount = inputLayout.nb_channels > 0 ? inputLayout.nb_channels : 2;
    }

    Error writeHeader()
    {
        // Formats with this flag do their own input and output and get no file handle.
        if ((output->oformat->flags & AVFMT_NOFILE) == 0)
        {
            if (avio_open (&output->pb, outputPath, AVIO_FLAG_WRITE) < 0)
                return "Could not open output file";
            // Set only once the open has succeeded, so that a failure before this point never
            // leads to deleting a file that was already at the path.
            outputCreated = true;
        }

        if (avformat_write_header (output.get(), nullptr) < 0)
            return "Error writing header";

        return {};
    }

    Error prepareConversion()
    {
        SwrContext* context = nullptr;
        const auto status = swr_alloc_set_opts2 (&context, &encoder->ch_layout, encoder->sample_fmt, encoder->sample_rate, &inputLayout, decoder->sample_fmt, decoder->sample_rate, 0, nullptr);
        // Takes ownership before the check, so every return below frees it.
        resampler.reset (context);
        if (status < 0 || resampler == nullptr)
            return "Failed to allocate resampler (swr_alloc_set_opts2)";
        if (swr_init (resampler.get()) < 0)
            return "Failed to initialize resampler";

        decodedFrame.reset (av_frame_alloc());
        if (decodedFrame == nullptr)
            return "Failed to allocate dec_frame";
        resampledFrame.reset (av_frame_alloc());
        if (resampledFrame == nullptr)
            return "Failed to allocate swr_frame";
        encoderFrame.reset (av_frame_alloc());
        if (encoderFrame == nullptr)
            return "Failed to allocate enc_frame";

        // An encoder that takes frames of any length reports 0; 1024 is then used as the portion.
        frameSize = encoder->frame_size > 0 ? encoder->frame_size : 1024;
        if (allocateEncoderFormat (*encoderFrame, frameSize) < 0)
            return "Could not allocate encoder frame buffer";

        const auto fifoChannels = encoder->ch_layout.nb_channels > 0 ? encoder->ch_layout.nb_channels : channelCount;
        // Room for ten frames to begin with; av_audio_fifo_write enlarges the FIFO when more is
        // needed.
        fifo.reset (av_audio_fifo_alloc (encoder->sample_fmt, fifoChannels, 10 * frameSize));
        if (fifo == nullptr)
            return "Could not allocate AVAudioFifo";

        return {};
    }

    // Gives the frame a fresh buffer in the encoder's format, rate and layout, releasing what it
    // held. av_frame_get_buffer works out the size from the fields set here, so they come first.
    // The result is negative on failure.
    int allocateEncoderFormat (AVFrame& frame, int numSamples) const
    {
        av_frame_unref (&frame);
        frame.format = encoder->sample_fmt;
        frame.sample_rate = encoder->sample_rate;
        frame.nb_samples = numSamples;
        if (av_channel_layout_copy (&frame.ch_layout, &encoder->ch_layout) < 0)
            return AVERROR (ENOMEM);

        return av_frame_get_buffer (&frame, 0);
    }

    //==============================================================================
    /** Writes from whichever stream lies behind in time, so the interleaving writer holds few
        packets and the two streams alternate closely in the file. The audio thread is joined
        before this returns, whatever the outcome. */
    Error copyAndEncode()
    {
        // Copied before the thread starts, so the calling thread need not touch the encoder while
        // the audio thread uses it.
        audioTimeBase = encoder->time_base;
        // finish passes on how the encoding ended; writeAudioPacket gets that error, or an empty
        // one, once pop returns false.
        audioThread = std::thread ([this]
            { audioPackets.finish (encodeAudio()); });

        auto error = interleave();
        stopAudioThread();
        return error;
    }

    Error interleave()
    {
        while (!videoEnded || !audioWritten)
        {
            // Looked at once per turn, so a cancel takes effect after at most one further step.
            if (cancelled != nullptr && cancelled->load())
                return "Export cancelled";

            // A tie goes to the picture. From 0 and 0 a picture packet is taken first; once
            // videoSeconds is 0.04 and audioSeconds still 0, sound follows until it has caught up.
            // When one stream has ended, the other is written alone.
            const auto video = !videoEnded && (audioWritten || videoSeconds <= audioSeconds);
            if (auto error = video ? copyVideoPacket() : writeAudioPacket(); !error.empty())
                return error;
        }
        return {};
    }

    void stopAudioThread()
    {
        // Has to precede the join: the audio thread may be waiting in push on a full queue, and
        // would then never finish.
        audioPackets.abandon();
        // Not joinable when the thread never started, or when copyAndEncode has already joined it
        // and the destructor calls again.
        if (audioThread.joinable())
            audioThread.join();
    }

    /** Reads the input's next packet: true when it belongs to the stream (any other is
        dropped). At the end, or on a failure (then named in error), the input has ended. */
    static bool readPacketOf (AVFormatContext& input, AVPacket& into, const AVStream& stream, bool& ended, Error& error, const char* failureText)
    {
        // Static and limited to its arguments because both threads call it, each with its own
        // input, packet and flag.
        const auto status = av_read_frame (&input, &into);
        if (status < 0)
        {
            // Set on a failure too, so the caller tells the cases apart by error: empty means a
            // normal end.
            ended = true;
            if (status != AVERROR_EOF)
                error = failureText;
            return false;
        }

        if (into.stream_index == stream.index)
            return true;

        av_packet_unref (&into);
        return false;
    }

    /** Each picture packet is written once the next one is read, so that it can be given its
        time on screen. For a variable frame rate with B-frames the demuxer gives no durations,
        or guesses them from a frame rate; the muxer ends the track where the packets'
        durations end, so the last frame would get little or no time on screen. */
    Error copyVideoPacket()
    {
        Error error;
        const auto read = readPacketOf (*videoInput, *packet, *videoStream, videoEnded, error, "Error reading video input");
        // A packet of another stream was dropped; the held one stays, and interleave calls again.
        if (!error.empty() || (!read && !videoEnded))
            return error;

        // With packets A, B and C, the first call only holds A, the second writes A and holds B,
        // the third writes B and holds C, and the fourth finds the end and writes C without a
        // successor.
        if (holdingVideo)
        {
            giveDuration (*heldPacket, read ? packet.get() : nullptr);
            holdingVideo = false;
            if (auto written = writeVideoPacket (*heldPacket); !written.empty())
                return written;
        }

        if (read)
        {
            // Leaves packet blank for the next read. heldPacket is blank at this point too, since
            // writeVideoPacket has released it.
            av_packet_move_ref (heldPacket.get(), packet.get());
            holdingVideo = true;
        }
        return {};
    }

    /** A duration shorter than the distance to the next packet's time (for the last packet, to
        the stream's end) was left out or guessed: the distance replaces it, ending no later
        than the stream. Durations the file gives are the distances, and are kept. In the
        input's time base. */
    void giveDuration (AVPacket& held, const AVPacket* next)
    {
        const auto end = streamEnd();
        // Between packets the decoding times are compared, because they rise in file order while
        // display times jump with B-frames. The last packet is measured from its display time to
        // the stream's end.
        const auto toNext = next != nullptr ? distance (held.dts, next->dts) : distance (held.pts, end);

        // With a next packet 3600 ticks on, a duration of 0 becomes 3600. If the held packet shows
        // at 88200 and the stream ends at 90000, it gets only 1800.
        if (held.duration < toNext)
            held.duration = end != AV_NOPTS_VALUE && held.pts != AV_NOPTS_VALUE ? std::min (toNext, distance (held.pts, end)) : toNext;
        else if (held.duration <= 0 && next == nullptr)
            held.duration = lastVideoDuration;

        // Remembered for a last packet that has no duration and no known stream end: it borrows
        // the one before it.
        lastVideoDuration = held.duration;
    }

    // Missing times and times that do not rise give 0, so the result is never negative and a
    // duration is never shortened by a bad time.
    static int64_t distance (int64_t from, int64_t to)
    {
        return from != AV_NOPTS_VALUE && to != AV_NOPTS_VALUE && to > from ? to - from : 0;
    }

    int64_t streamEnd() const
    {
        // Without a duration the end is unknown, and giveDuration then applies no upper bound.
        if (videoStream->duration <= 0)
            return AV_NOPTS_VALUE;

        return (videoStream->start_time != AV_NOPTS_VALUE ? videoStream->start_time : 0) + videoStream->duration;
    }

    Error writeVideoPacket (AVPacket& held)
    {
        // Durations are rescaled too: the muxer gives the last frame its duration from it.
        av_packet_rescale_ts (&held, videoStream->time_base, outVideo->time_base);
        // The packet still carries its index in the input, where the picture may be a different
        // stream number.
        held.stream_index = outVideo->index;
        // The byte position in the input means nothing in the output.
        held.pos = -1;

        // max keeps the clock from going back and holds it at 0 while the first decoding times are
        // negative, as they can be with B-frames. A packet without a time leaves it unchanged.
        if (held.dts != AV_NOPTS_VALUE)
            videoSeconds = std::max (videoSeconds, static_cast<double> (held.dts) * av_q2d (outVideo->time_base));
        reportProgress();

        const auto written = av_interleaved_write_frame (output.get(), &held);
        // Makes sure the packet is blank for the next move, also after a failed write.
        av_packet_unref (&held);
        return written < 0 ? Error ("Error muxing video packet") : Error();
    }

    Error writeAudioPacket()
    {
        EncodedPacketQueue::Item item;
        Error failure;
        // False means no packet will follow: failure is then empty after a complete encoding, or
        // names what stopped the audio thread.
        if (!audioPackets.pop (item, failure))
        {
            audioWritten = true;
            return failure;
        }

        auto& encoded = *item.packet;
        // Counts to the packet's end and is taken before the rescaling below, while the times are
        // still in audioTimeBase. A packet of 1024 samples from 0 at 48000 Hz moves the clock to
        // about 0.021 s.
        if (encoded.pts != AV_NOPTS_VALUE)
            audioSeconds = std::max (audioSeconds, static_cast<double> (encoded.pts + encoded.duration) * av_q2d (audioTimeBase));

        av_packet_rescale_ts (&encoded, audioTimeBase, outAudio->time_base);
        encoded.stream_index = outAudio->index;
        // The text was attached by the phase that encoded the packet, so the message names that
        // phase.
        if (av_interleaved_write_frame (output.get(), &encoded) < 0)
            return item.writeFailure;

        reportProgress();
        return {};
    }

    //==============================================================================
    /** On the audio thread: the whole sound, then the flush of every stage. */
    Error encodeAudio()
    {
        // A dropped packet of another stream also returns an empty error, so the loop goes on
        // until audioEnded is set.
        while (!audioEnded)
            if (auto error = decodeAudioPacket(); !error.empty())
                return error;

        // Follows the path of the sound: each stage hands its leftovers to the next, so the next
        // may only be flushed after it. In another order the tail of the sound would be lost.
        for (auto step : { &Export::flushDecoder, &Export::drainResampler, &Export::encodeRemainder, &Export::flushEncoder })
            if (auto error = (this->*step)(); !error.empty())
                return error;

        return {};
    }

    Error decodeAudioPacket()
    {
        Error error;
        if (!readPacketOf (*audioInput, *audioPacket, *audioStream, audioEnded, error, "Error reading audio input"))
            return error;

        // There is room for the packet, because receiveDecodedFrames took out every frame after
        // the previous one.
        const auto sent = avcodec_send_packet (decoder.get(), audioPacket.get());
        av_packet_unref (audioPacket.get());
        if (sent < 0)
            return "Error sending packet to audio decoder";

        return receiveDecodedFrames (mainLoopTexts, true);
    }

    // One packet may yield no frame or several, so this reads until the decoder has none left. In
    // the main loop any other negative answer is an error; during the flush, where
    // failOnOtherAnswers is false, it just ends the reading.
    Error receiveDecodedFrames (const PhaseTexts& texts, bool failOnOtherAnswers)
    {
        for (;;)
        {
            const auto status = avcodec_receive_frame (decoder.get(), decodedFrame.get());
            if (status < 0)
                return isEndOrAgain (status) || !failOnOtherAnswers ? Error() : Error ("Error receiving frame from decoder");

            auto error = resampleAndEncode (*decodedFrame, texts);
            av_frame_unref (decodedFrame.get());
            if (!error.empty())
                return error;
        }
    }

    Error resampleAndEncode (const AVFrame& frame, const PhaseTexts& texts)
    {
        // An upper bound for the output: samples still inside the resampler plus the new ones, at
        // the new rate, rounded up. With 16 waiting and 1024 new, going from 44100 to 48000 Hz,
        // 1040 become 1132.
        const auto needed = (int) av_rescale_rnd (swr_get_delay (resampler.get(), frame.sample_rate) + frame.nb_samples,
            encoder->sample_rate,
            frame.sample_rate,
            AV_ROUND_UP);

        // The buffer only grows and is reused from frame to frame. The capacity is recorded only
        // after the allocation has succeeded.
        if (resampledCapacity < needed)
        {
            if (allocateEncoderFormat (*resampledFrame, needed) < 0)
                return "Could not allocate swr_frame buffer";
            resampledCapacity = needed;
        }

        // May return fewer samples than needed, even 0; only the returned count goes into the
        // FIFO.
        const auto converted = swr_convert (resampler.get(), resampledFrame->data, needed, const_cast<const uint8_t**> (frame.extended_data), frame.nb_samples);
        if (converted < 0)
            return texts.convert;

        return queueAndEncode (converted, texts);
    }

    // The FIFO evens out the resampler's varying amounts into the encoder's fixed frames. A
    // negative answer from the write also counts as fewer samples than expected.
    Error queueAndEncode (int converted, const PhaseTexts& texts)
    {
        if (av_audio_fifo_write (fifo.get(), reinterpret_cast<void**> (resampledFrame->data), converted) < converted)
            return texts.fifoWrite;

        return encodeFullFrames (texts);
    }

    Error encodeFullFrames (const PhaseTexts& texts)
    {
        // One write can fill several frames or none. With a frameSize of 1024, 300 waiting samples
        // and 1132 new ones make 1432: one frame is encoded and 408 samples wait for more.
        while (av_audio_fifo_size (fifo.get()) >= frameSize)
        {
            // The encoder may still hold the previous frame's buffer.
            if (av_frame_make_writable (encoderFrame.get()) < 0 || av_audio_fifo_read (fifo.get(), reinterpret_cast<void**> (encoderFrame->data), frameSize) < frameSize)
                return texts.fifoRead;

            encoderFrame->nb_samples = frameSize;
            if (auto error = sendFrame (encoderFrame.get(), texts.send); !error.empty())
                return error;

            // Emptying the encoder after each frame keeps it ready to accept the next one.
            if (auto error = writeEncodedPackets (texts.write, texts.receive); !error.empty())
                return error;
        }
        return {};
    }

    // A null frame starts the encoder's flush and has no timestamp. Others are stamped with the
    // count of samples sent before them: 0, 1024, 2048 and so on. The input's own timestamps play
    // no part, so the sound runs on from 0 without gaps.
    Error sendFrame (AVFrame* frame, const char* failureText)
    {
        if (frame != nullptr)
        {
            frame->pts = encodedSamples;
            encodedSamples += frame->nb_samples;
        }

        return avcodec_send_frame (encoder.get(), frame) < 0 ? Error (failureText) : Error();
    }

    /** Hands every packet the encoder has ready to the calling thread, which writes it (and
        reports writeText when that fails). */
    Error writeEncodedPackets (const char* writeText, const char* receiveText)
    {
        for (;;)
        {
            // A new packet for each turn, because push takes the ownership of it.
            FfmpegHandles::Packet encoded (av_packet_alloc());
            if (encoded == nullptr)
                return "Could not allocate packet";

            const auto status = avcodec_receive_packet (encoder.get(), encoded.get());
            if (isEndOrAgain (status))
                return {};
            if (status < 0)
                return receiveText;

            // Refused only once the calling thread has stopped: its own failure is the one reported.
            if (!audioPackets.push ({ std::move (encoded), writeText }))
                return "Export stopped";
        }
    }

    // The null packet makes the decoder give out the frames it still holds; it accepts no more
    // packets afterwards.
    Error flushDecoder()
    {
        if (avcodec_send_packet (decoder.get(), nullptr) < 0)
            return "Error sending flush packet to decoder";

        return receiveDecodedFrames (flushTexts, false);
    }

    Error drainResampler()
    {
        // Samples requested per turn; the loop repeats until the resampler returns 0, so a longer
        // tail is still taken completely.
        constexpr int drainSamples = 4096;

        for (;;)
        {
            // Uses the same buffer as resampleAndEncode, which may already be larger than this.
            if (resampledCapacity < drainSamples)
            {
                if (allocateEncoderFormat (*resampledFrame, drainSamples) < 0)
                    return "Could not allocate swr_frame buffer (drain)";
                resampledCapacity = drainSamples;
            }

            // No input means: give out what is still held inside.
            const auto converted = swr_convert (resampler.get(), resampledFrame->data, drainSamples, nullptr, 0);
            if (converted < 0)
                return drainTexts.convert;
            if (converted == 0)
                return {};

            if (auto error = queueAndEncode (converted, drainTexts); !error.empty())
                return error;
        }
    }

    // encodeFullFrames leaves fewer than frameSize samples behind. FFmpeg takes such a short frame
    // only as the last one, so this runs once, after the resampler is empty and before the
    // encoder's flush.
    Error encodeRemainder()
    {
        const auto remaining = av_audio_fifo_size (fifo.get());
        if (remaining <= 0)
            return {};

        FfmpegHandles::Frame finalFrame (av_frame_alloc());
        if (finalFrame == nullptr)
            return "Failed to allocate final_frame";
        if (allocateEncoderFormat (*finalFrame, remaining) < 0)
            return "Could not allocate final frame buffer";
        if (av_audio_fifo_read (fifo.get(), reinterpret_cast<void**> (finalFrame->data), remaining) < remaining)
            return "Error reading remaining samples from FIFO";
        if (auto error = sendFrame (finalFrame.get(), "Error sending final frame to encoder"); !error.empty())
            return error;

        return writeEncodedPackets ("Error while writing final audio packet", "Error receiving packets after final frame");
    }

    // The encoder keeps some sound back; after the null frame writeEncodedPackets reads until it
    // reports its end.
    Error flushEncoder()
    {
        if (auto error = sendFrame (nullptr, "Error sending flush to encoder"); !error.empty())
            return error;

        return writeEncodedPackets ("Error writing flushed audio packet", "Error during encoder flush");
    }

    /** The trailer, then the file's close, checked: a full disk may only show when the last
        buffered bytes go out. */
    Error closeOutput()
    {
        // Also writes out the packets the interleaving writer still holds, so both streams must be
        // finished by now.
        if (av_write_trailer (output.get()) < 0)
            return "Error writing trailer";

        if ((output->oformat->flags & AVFMT_NOFILE) == 0 && avio_closep (&output->pb) < 0)
            return "Error closing output file";

        // The only place that reports 1.0, after the file has been closed without error.
        if (progress)
            progress (1.0);

        return {};
    }

    /** The share of the video written so far, the slower stream counting; never goes back,
        and stays below 1 until the output is complete. */
    void reportProgress()
    {
        if (!progress || totalSeconds <= 0.0)
            return;

        // A finished stream counts as full length, so a sound shorter than the video does not hold
        // the value back. Of 10 s, with sound at 4 and picture at 5, the fraction is 0.4; once the
        // sound has ended, it is 0.5.
        const auto audio = audioWritten ? totalSeconds : audioSeconds;
        const auto video = videoEnded ? totalSeconds : videoSeconds;
        const auto fraction = std::clamp (std::min (audio, video) / totalSeconds, 0.0, 0.99);

        // Calls out only on a real advance, so equal values are not repeated.
        if (fraction > reportedFraction)
        {
            reportedFraction = fraction;
            progress (fraction);
        }
    }

    const char* videoPath;
    const char* audioPath;
    const char* outputPath;
    std::function<void (double)> progress;
    const std::atomic<bool>* cancelled;

    // packet receives what is read from the video and heldPacket keeps it until the next one is
    // known; audioPacket does the reading on the audio thread.
    FfmpegHandles::Packet packet, heldPacket, audioPacket;
    FfmpegHandles::Input videoInput, audioInput;
    FfmpegHandles::Output output;
    FfmpegHandles::CodecContext decoder, encoder;
    FfmpegHandles::Resampler resampler;
    FfmpegHandles::AudioFifo fifo;
    FfmpegHandles::Frame decodedFrame, resampledFrame, encoderFrame;
    AVChannelLayout inputLayout{};
    // A placeholder until copyAndEncode sets it.
    AVRational audioTimeBase{ 1, 1 };
    // Bounded, so the audio thread cannot pile up packets while the picture copy is slower.
    EncodedPacketQueue audioPackets{ queuedAudioPackets };
    std::thread audioThread;

    // These four point into videoInput, audioInput and output, which own the streams; they are
    // never freed here.
    AVStream* videoStream = nullptr;
    AVStream* audioStream = nullptr;
    AVStream* outVideo = nullptr;
    AVStream* outAudio = nullptr;
    int channelCount = 2;
    int frameSize = 1024;
    // Samples per channel that fit resampledFrame.
    int resampledCapacity = 0;
    // Samples sent to the encoder so far, which is also the next frame's timestamp.
    int64_t encodedSamples = 0;
    int64_t lastVideoDuration = 0; // in the input's time base
    double totalSeconds = 0.0;
    // How far each stream has been written, in seconds. interleave compares the two to choose the
    // next packet, and only the calling thread touches them.
    double videoSeconds = 0.0;
    double audioSeconds = 0.0;
    double reportedFraction = 0.0;
    bool videoEnded = false;
    bool holdingVideo = false; // heldPacket waits for the next one
    bool audioEnded = false;   // the audio input, on the audio thread
    bool audioWritten = false; // the last encoded packet, on the calling thread
    bool outputCreated = false;
};
} // namespace

std::pair<bool, std::string> VideoExporter::exportVideoWithAudio (const char* videoPath,
    const char* audioPath,
    const char* outputPath,
    std::function<void (double)> progress,
    const std::atomic<bool>* cancelled)
{
    Error error;
    bool created = false;
    {
        // The block destroys the job before the file is deleted, so the thread is joined and the
        // output handle released by then. What is needed later is copied out first.
        Export job (videoPath, audioPath, outputPath, std::move (progress), cancelled);
        error = job.run();
        created = job.hasCreatedOutput();
    }

    if (error.empty())
        return { true, {} };

    // A cancelled export comes here as well, since it returns an error text. The path is left
    // alone if this run never opened it.
    if (created)
        ::unlink (outputPath);

    return { false, error };
}
