#include "assets/AssetImageDecoder.h"

#include <png.h>

#include <cstring>
#include <vector>

namespace
{
/** What makes JUCE hand the data to its PNG reader: the first four bytes of the signature. */
bool looksLikePng (const juce::MemoryBlock& data)
{
    return data.getSize() >= 4 && std::memcmp (data.getData(), "\x89PNG", 4) == 0;
}

juce::Image decodePng (const juce::MemoryBlock& data)
{
    png_image png {};
    png.version = PNG_IMAGE_VERSION;

    // The simplified reader frees its state itself whenever it fails and after it finished.
    if (png_image_begin_read_from_memory (&png, data.getData(), data.getSize()) == 0)
        return {};

    png.format = PNG_FORMAT_RGBA;
    std::vector<png_byte> pixels (PNG_IMAGE_SIZE (png));

    if (png_image_finish_read (&png, nullptr, pixels.data(), 0, nullptr) == 0)
        return {};

    const auto width = static_cast<int> (png.width);
    const auto height = static_cast<int> (png.height);
    juce::Image image (juce::Image::ARGB, width, height, false);
    const juce::Image::BitmapData bitmap (image, juce::Image::BitmapData::writeOnly);

    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            const auto* rgba = pixels.data() + (static_cast<size_t> (y) * png.width + static_cast<size_t> (x)) * 4;
            bitmap.setPixelColour (x, y, juce::Colour (rgba[0], rgba[1], rgba[2], rgba[3]));
        }
    }

    return image;
}
} // namespace

juce::Image AssetImageDecoder::load (const juce::File& file)
{
    juce::MemoryBlock data;

    if (! file.existsAsFile() || ! file.loadFileAsData (data))
        return {};

    if (looksLikePng (data))
        return decodePng (data);

    juce::MemoryInputStream stream (data, false);
    return juce::ImageFileFormat::loadFrom (stream);
}
