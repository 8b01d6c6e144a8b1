// Decodes MP3 files the way the engine does (open, then read the whole file once) and prints
// name=value lines: the time against the ffmpeg command-line tool decoding the same files to
// raw float in one process, and the opening alone (frame headers only, as the asset library's
// opening pass does).
//
// usage: mp3_decode_benchmark   (the files are made with ffmpeg and libmp3lame in the temporary folder)

#include "RenderBenchSupport.h"
#include "engine/AudioFormatManagerSingleton.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace
{
constexpr int fileCount = 12;
constexpr int seconds = 20;

using namespace RenderBenchSupport;

/** Stereo tones at the three MPEG versions' rates, with the gapless header. */
std::set<std::string> makeFiles (const juce::File& folder)
{
    const int rates[] = { 8000, 22050, 44100 };
    std::set<std::string> paths;

    for (int i = 0; i < fileCount; ++i)
    {
        const auto rate = rates[i % 3];
        const auto file = folder.getChildFile ("tone" + juce::String (i) + ".mp3");
        const auto source = "aevalsrc=sin(" + juce::String (200 + 50 * i) + "*2*PI*t)|0.5*sin(660*2*PI*t):s=" + juce::String (rate) + ":d=" + juce::String (seconds);
        juce::ChildProcess process;

        if (! process.start (juce::StringArray { "ffmpeg", "-v", "error", "-nostdin", "-y", "-f", "lavfi", "-i", source,
                                                 "-c:a", "libmp3lame", "-b:a", "96k", file.getFullPathName() })
            || (process.readAllProcessOutput(), process.getExitCode() != 0))
            return {};

        paths.insert (file.getFullPathName().toStdString());
    }

    return paths;
}
} // namespace

int main()
{
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("melodrift-mp3-bench", "", false);
    folder.createDirectory();
    const auto paths = makeFiles (folder);

    if (paths.size() != fileCount)
    {
        std::cerr << "cannot make the MP3 files with ffmpeg and libmp3lame\n";
        folder.deleteRecursively();
        return 1;
    }

    auto& formats = AudioFormatManagerSingleton::getInstance();
    double frames = 0.0;

    const auto open = timeSeconds ([&]
                                   {
                                       for (const auto& path : paths)
                                           std::unique_ptr<juce::AudioFormatReader> (formats.createReaderFor (juce::File (path)));
                                   });

    const auto decode = timeSeconds ([&]
                                     {
                                         for (const auto& path : paths)
                                         {
                                             const std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (juce::File (path)));
                                             juce::AudioBuffer<float> audio (static_cast<int> (reader->numChannels), static_cast<int> (reader->lengthInSamples));
                                             reader->read (&audio, 0, audio.getNumSamples(), 0, true, true);
                                             frames += audio.getNumSamples();
                                         }
                                     });

    const auto ffmpeg = timeFfmpeg (paths);

    print ("files", fileCount);
    print ("decoded_frames", frames);
    print ("open_s", open);
    print ("decode_s", decode);
    print ("ffmpeg_decode_s", ffmpeg);
    print ("decode_to_ffmpeg_ratio", ffmpeg > 0.0 ? decode / ffmpeg : -1.0);

    folder.deleteRecursively();
    return 0;
}
