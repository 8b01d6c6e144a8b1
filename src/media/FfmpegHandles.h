#pragma once

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <juce_core/juce_core.h>

#include <memory>

/**
    Owners of FFmpeg's objects: each is released with its library's own free function, so that
    every path out of a decoder, muxer or converter frees what it opened.
*/
namespace FfmpegHandles
{
struct InputCloser
{
    void operator() (AVFormatContext* context) const noexcept { avformat_close_input (&context); }
};

struct CodecContextFreer
{
    void operator() (AVCodecContext* context) const noexcept { avcodec_free_context (&context); }
};

struct PacketFreer
{
    void operator() (AVPacket* packet) const noexcept { av_packet_free (&packet); }
};

struct FrameFreer
{
    void operator() (AVFrame* frame) const noexcept { av_frame_free (&frame); }
};

struct ResamplerFreer
{
    void operator() (SwrContext* context) const noexcept { swr_free (&context); }
};

struct ScalerFreer
{
    void operator() (SwsContext* context) const noexcept { sws_freeContext (context); }
};

struct AudioFifoFreer
{
    void operator() (AVAudioFifo* fifo) const noexcept { av_audio_fifo_free (fifo); }
};

/** Frees a muxer's context, closing its file first when it opened one. A writer that must
    know whether the close succeeded closes the file itself (avio_closep) before this runs. */
struct OutputFreer
{
    void operator() (AVFormatContext* context) const noexcept
    {
        if (context->oformat != nullptr && (context->oformat->flags & AVFMT_NOFILE) == 0)
            avio_closep (&context->pb);

        avformat_free_context (context);
    }
};

using Input = std::unique_ptr<AVFormatContext, InputCloser>;
using CodecContext = std::unique_ptr<AVCodecContext, CodecContextFreer>;
using Packet = std::unique_ptr<AVPacket, PacketFreer>;
using Frame = std::unique_ptr<AVFrame, FrameFreer>;
using Resampler = std::unique_ptr<SwrContext, ResamplerFreer>;
using Scaler = std::unique_ptr<SwsContext, ScalerFreer>;
using AudioFifo = std::unique_ptr<AVAudioFifo, AudioFifoFreer>;
using Output = std::unique_ptr<AVFormatContext, OutputFreer>;

/** An opened demuxer, or null with a short reason in error. */
struct OpenedInput
{
    Input context;
    juce::String error;
    bool formatRefused = false; ///< the file holds a format the whitelist leaves out
};

/**
    Opens a local file for FFmpeg when it is a regular file (a folder, FIFO or device is refused
    before FFmpeg sees it, so no open can block), through the "file" protocol alone and only with
    the demuxers of formatWhitelist (FFmpeg's names, comma-separated). Thread: any.
*/
OpenedInput openFile (const juce::File& file, const char* formatWhitelist);

/** Empty for a regular file (or a link to one), else why the file is refused. */
juce::String regularFileProblem (const juce::File& file);
} // namespace FfmpegHandles
