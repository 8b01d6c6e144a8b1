/*
 * Decodes the picture stream of a file with FFmpeg and turns its frames into upright BGRA images
 * scaled to fit a box. seek and decodeNext need a successful open first. Both pull frames through
 * receiveFrame and leave the result in decoded and decodedTime, from which convertDecoded makes
 * the image. The frame that seek reads past its target waits in lookahead, and the next decodeNext
 * hands it out instead of decoding another.
 */
#include "media/VideoDecoder.h"

#include "media/MediaInput.h"

extern "C"
{
#include <libavutil/display.h>
}

#include <cmath>
#include <sched.h>
#include <thread>

namespace
{
int clockwiseRotation (const AVStream& stream)
{
    const auto* matrix = reinterpret_cast<const int32_t*> (av_stream_get_side_data (&stream, AV_PKT_DATA_DISPLAYMATRIX, nullptr));
    if (matrix == nullptr)
        return 0;

    // FFmpeg gives the counter-clockwise angle.
    const auto angle = -av_display_rotation_get (matrix);
    // A matrix that cannot be inverted gives NaN, which lround cannot turn into a usable number.
    if (std::isnan (angle))
        return 0;

    // Snaps to the nearest quarter turn and brings it into 0 to 270: -90 stays -90 under % 360,
    // and adding 360 gives 270.
    return (int) (((std::lround (angle / 90.0) * 90) % 360 + 360) % 360);
}

/** The cores this process may run on (fewer than the machine has when it is pinned). */
int usableCores()
{
    cpu_set_t cores;
    if (sched_getaffinity (0, sizeof (cores), &cores) == 0)
        return CPU_COUNT (&cores);

    // May be 0 when the count is unknown; the + 1 in open still yields one thread.
    return (int) std::thread::hardware_concurrency();
}

// Takes 90, 180 or 270; the last branch below serves 270. In a source 4 wide and 2 high turned by
// 90, the top left pixel (0, 0) lands at (1, 0), the top right of an image 2 wide and 4 high.
juce::Image turnClockwise (const juce::Image& source, int degrees)
{
    const auto width = source.getWidth(), height = source.getHeight();
    const auto sideways = degrees != 180;
    // Not cleared, because the loop writes each target pixel exactly once.
    juce::Image turned (juce::Image::ARGB, sideways ? height : width, sideways ? width : height, false, juce::SoftwareImageType());

    const juce::Image::BitmapData from (source, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData to (turned, juce::Image::BitmapData::writeOnly);

    for (int y = 0; y < height; ++y)
    {
        const auto* row = reinterpret_cast<const uint32_t*> (from.getLinePointer (y));
        for (int x = 0; x < width; ++x)
        {
            const auto target = degrees == 90 ? juce::Point<int> (height - 1 - y, x)
                : degrees == 180              ? juce::Point<int> (width - 1 - x, height - 1 - y)
                                              : juce::Point<int> (y, width - 1 - x);
            *reinterpret_cast<uint32_t*> (to.getPixelPointer (target.x, target.y)) = row[x];
        }
    }
    return turned;
}
} // namespace

VideoDecoder::VideoDecoder() = default;
VideoDecoder::~VideoDecoder() = default;

juce::String VideoDecoder::open (const juce::File& file)
{
    auto opened = MediaInput::open (file, MediaInput::Kind::video);
    if (opened.context == nullptr)
        return "Cannot open file: " + opened.error;

    input = std::move (opened.context);
    if (avformat_find_stream_info (input.get(), nullptr) < 0)
        return "Cannot open file: no stream information";

    const AVCodec* codec = nullptr;
    const auto index = MediaInput::findPictureStream (*input, &codec);
    if (index == AVERROR_DECODER_NOT_FOUND)
        return "Unsupported stream";
    if (index < 0)
        return "No video stream";

    // Owned by input, so it stays valid only as long as that does. The other streams are discarded
    // to keep the demuxer from returning their packets.
    stream = input->streams[index];
    for (unsigned int i = 0; i < input->nb_streams; ++i)
        if ((int) i != index)
            input->streams[i]->discard = AVDISCARD_ALL;

    decoder.reset (avcodec_alloc_context3 (codec));
    if (decoder == nullptr || avcodec_parameters_to_context (decoder.get(), stream->codecpar) < 0)
        return "Unsupported stream";

    decoder->pkt_timebase = stream->time_base;
    decoder->thread_count = juce::jlimit (1, 5, usableCores() + 1); // as FFmpeg's own choice, with a cap
    decoder->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
    if (avcodec_open2 (decoder.get(), codec, nullptr) < 0)
        return "Unsupported stream";

    packet.reset (av_packet_alloc());
    decoded.reset (av_frame_alloc());
    lookahead.reset (av_frame_alloc());
    if (packet == nullptr || decoded == nullptr || lookahead == nullptr)
        return "Out of memory";

    // The container's duration counts in units of 1 / AV_TIME_BASE, the stream's in its own time
    // base.
    info.duration = input->duration != AV_NOPTS_VALUE ? (double) input->duration / AV_TIME_BASE
        : stream->duration > 0                        ? (double) stream->duration * av_q2d (stream->time_base)
                                                      : 0.0;
    info.rotation = clockwiseRotation (*stream);

    const auto aspect = av_guess_sample_aspect_ratio (input.get(), stream, nullptr);
    // Pixels that are not square stretch the width only: 1440 x 1080 at 4:3 shows as 1920 x 1080.
    // The stretch applies to the stored frame, so it comes before the sideways swap.
    const auto width = aspect.num > 0 && aspect.den > 0 ? (int) std::lround (stream->codecpar->width * av_q2d (aspect)) : stream->codecpar->width;
    const auto sideways = info.rotation == 90 || info.rotation == 270;
    info.displayWidth = sideways ? stream->codecpar->height : width;
    info.displayHeight = sideways ? width : stream->codecpar->height;
    return {};
}

void VideoDecoder::setBoxSize (int width, int height)
{
    boxWidth = width;
    boxHeight = height;
}

//==============================================================================
std::optional<VideoFrame> VideoDecoder::seek (double seconds)
{
    const auto streamStart = stream->start_time != AV_NOPTS_VALUE ? static_cast<double> (stream->start_time) * av_q2d (stream->time_base) : 0.0;

    // The index is searched by decoding time, so a keyframe found may still show after the
    // time asked for (B-frames): then start from further back.
    for (double backoff = 0.0;; backoff = backoff == 0.0 ? 1.0 : backoff * 2.0)
    {
        // For 10 s in a stream starting at 0 the targets are 10, 9, 8, 6, 2 and -6; a target at or
        // before the start ends the search, as nothing lies further back.
        const auto target = seconds - backoff;
        const auto timestamp = av_rescale_q (std::llround (target * AV_TIME_BASE), av_get_time_base_q(), stream->time_base);
        av_seek_frame (input.get(), stream->index, timestamp, AVSEEK_FLAG_BACKWARD);
        // Drops frames still buffered from the old position, and lets a decoder that was drained
        // at the end of the input accept packets again.
        avcodec_flush_buffers (decoder.get());
        // The frame on show may be one that no other refers to, so nothing may be skipped on the
        // way to it.
        skipBefore = -1.0e300;
        inputEnded = false;
        hasLookahead = false;

        if (! decodeNext())
            return std::nullopt;

        if (decodedTime <= seconds + timeTolerance || target <= streamStart)
            break;
    }

    // Walks on until a frame starts too late, keeping the one before it. At 25 fps a seek to 0.10
    // passes 0.00 and 0.04, returns 0.08 and leaves 0.12 in lookahead. If the input ends first,
    // the last frame is the answer.
    while (receiveFrame (*lookahead))
    {
        const auto time = timeOf (*lookahead);
        if (time > seconds + timeTolerance)
        {
            hasLookahead = true;
            break;
        }

        // av_frame_move_ref overwrites its target without freeing it, so the old picture must be
        // released first.
        av_frame_unref (decoded.get());
        av_frame_move_ref (decoded.get(), lookahead.get());
        decodedTime = time;
    }

    return convertDecoded();
}

// On false, decoded is left empty while decodedTime keeps its old value.
bool VideoDecoder::decodeNext()
{
    av_frame_unref (decoded.get());

    if (hasLookahead)
    {
        av_frame_move_ref (decoded.get(), lookahead.get());
        hasLookahead = false;
    }
    else if (! receiveFrame (*decoded))
    {
        return false;
    }

    decodedTime = timeOf (*decoded);
    return true;
}

// Asks the decoder first and feeds it a packet only when it wants more. At the end of the input
// one null packet makes it give out the frames it still holds back.
bool VideoDecoder::receiveFrame (AVFrame& into)
{
    for (;;)
    {
        const auto status = avcodec_receive_frame (decoder.get(), &into);
        if (status == 0)
        {
            framesDecoded.fetch_add (1, std::memory_order_relaxed);
            return true;
        }
        if (status != AVERROR (EAGAIN) || inputEnded)
            return false;

        // Any read failure counts as the end of the input.
        if (av_read_frame (input.get(), packet.get()) < 0)
        {
            inputEnded = true;
            avcodec_send_packet (decoder.get(), nullptr);
            continue;
        }

        // A damaged packet is skipped; the decoder recovers at the next keyframe.
        if (packet->stream_index == stream->index)
        {
            // A packet without a time is never late. skip_frame is set anew for each packet, so a
            // cleared skipBefore takes effect at once.
            const auto late = packet->pts != AV_NOPTS_VALUE && (double) packet->pts * av_q2d (stream->time_base) < skipBefore;
            decoder->skip_frame = late ? AVDISCARD_NONREF : AVDISCARD_DEFAULT;
            avcodec_send_packet (decoder.get(), packet.get());
        }
        av_packet_unref (packet.get());
    }
}

double VideoDecoder::timeOf (const AVFrame& frame) const
{
    if (frame.best_effort_timestamp != AV_NOPTS_VALUE)
        return (double) frame.best_effort_timestamp * av_q2d (stream->time_base);

    // Without a timestamp the frame follows the previous one by a frame's length, 0.04 s at 25
    // fps. An unknown rate fails the test and adds nothing.
    const auto rate = av_q2d (stream->avg_frame_rate);
    return decodedTime + (rate > 0.0 ? 1.0 / rate : 0.0);
}

//==============================================================================
VideoFrame VideoDecoder::convertDecoded()
{
    // Needs a frame in decoded, so call it only after a successful decodeNext.
    return { decodedTime, convert (*decoded) };
}

juce::Image VideoDecoder::convert (const AVFrame& frame)
{
    // The fit is computed upright, then swapped back, because scaling runs before turning: an
    // upright 304 x 540 is scaled as 540 x 304.
    const auto upright = fitWithin (info.displayWidth, info.displayHeight, boxWidth, boxHeight);
    const auto sideways = info.rotation == 90 || info.rotation == 270;
    const auto width = sideways ? upright.getHeight() : upright.getWidth();
    const auto height = sideways ? upright.getWidth() : upright.getHeight();

    const auto* previous = scaler.get();
    // release hands the old context over, as sws_getCachedContext either returns it or frees it
    // and makes another.
    scaler.reset (sws_getCachedContext (scaler.release(), frame.width, frame.height, (AVPixelFormat) frame.format, width, height, AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (scaler == nullptr)
        return {};

    const auto matrix = frame.colorspace == AVCOL_SPC_BT709 ? SWS_CS_ITU709 : SWS_CS_DEFAULT;
    // Packs matrix and range into one number; the initial -1 matches no combination.
    const auto colours = matrix * 2 + (frame.color_range == AVCOL_RANGE_JPEG ? 1 : 0);
    if (scaler.get() != previous || colours != scalerColours)
    {
        sws_setColorspaceDetails (scaler.get(), sws_getCoefficients (matrix), frame.color_range == AVCOL_RANGE_JPEG, sws_getCoefficients (SWS_CS_DEFAULT), 1, 0, 1 << 16, 1 << 16);
        scalerColours = colours;
    }

    // JUCE's ARGB pixels lie in memory as B, G, R, A on little-endian machines.
    juce::Image image (juce::Image::ARGB, width, height, false, juce::SoftwareImageType());
    {
        // The enclosing braces end the write access before turnClockwise reads the image.
        juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
        uint8_t* planes[4] = { pixels.data, nullptr, nullptr, nullptr };
        int strides[4] = { pixels.lineStride, 0, 0, 0 };
        sws_scale (scaler.get(), frame.data, frame.linesize, 0, frame.height, planes, strides);
    }

    return info.rotation == 0 ? image : turnClockwise (image, info.rotation);
}

juce::Rectangle<int> VideoDecoder::fitWithin (int pictureWidth, int pictureHeight, int boxWidth, int boxHeight)
{
    // An empty box gives the picture's own size, at least 1 x 1.
    if (pictureWidth <= 0 || pictureHeight <= 0 || boxWidth <= 0 || boxHeight <= 0)
        return { 0, 0, juce::jmax (1, pictureWidth), juce::jmax (1, pictureHeight) };

    const auto scale = juce::jmin ((double) boxWidth / pictureWidth, (double) boxHeight / pictureHeight);
    // The limits keep rounding inside the box and above 0. A picture of 1920 x 1080 in 800 x 800
    // becomes 800 x 450 at (0, 175); 4000 x 10 in 100 x 100 would round to a height of 0 and gets
    // 1.
    const auto width = juce::jlimit (1, boxWidth, (int) std::lround (pictureWidth * scale));
    const auto height = juce::jlimit (1, boxHeight, (int) std::lround (pictureHeight * scale));
    return { (boxWidth - width) / 2, (boxHeight - height) / 2, width, height };
}
