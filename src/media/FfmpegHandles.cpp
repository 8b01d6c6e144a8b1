/*
 * Opens local files for FFmpeg behind a file type check and turns failures into short texts.
 */
#include "media/FfmpegHandles.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace FfmpegHandles
{
juce::String regularFileProblem (const juce::File& file)
{
    // stat follows links, so a link is judged by its target.
    struct stat info {};
    if (::stat (file.getFullPathName().toRawUTF8(), &info) != 0)
        return juce::String (std::strerror (errno));

    return S_ISREG (info.st_mode) ? juce::String() : juce::String ("Not a regular file");
}

OpenedInput openFile (const juce::File& file, const char* formatWhitelist)
{
    if (auto problem = regularFileProblem (file); problem.isNotEmpty())
        return { nullptr, problem };

    AVDictionary* options = nullptr;
    av_dict_set (&options, "protocol_whitelist", "file", 0);
    av_dict_set (&options, "format_whitelist", formatWhitelist, 0);

    AVFormatContext* context = nullptr;
    // The explicit prefix keeps a colon in the path from being read as the end of a protocol name.
    const auto url = "file:" + file.getFullPathName().toStdString();
    const auto status = avformat_open_input (&context, url.c_str(), nullptr, &options);
    // FFmpeg leaves the options it did not use in the dictionary, so it is freed on success and
    // failure alike.
    av_dict_free (&options);

    // On failure avformat_open_input has already freed the context, so there is nothing to close.
    if (status < 0)
    {
        char text[AV_ERROR_MAX_STRING_SIZE] = {};
        av_strerror (status, text, sizeof (text));
        // With a plain file and these two options, the only invalid argument is a format
        // outside the whitelist.
        return { nullptr, juce::String (text), status == AVERROR (EINVAL) };
    }

    return { Input (context), {} };
}
} // namespace FfmpegHandles
