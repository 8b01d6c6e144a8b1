#include "assets/AssetImageDecoder.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>

namespace
{
/** What makes JUCE hand the data to its PNG reader: the first four bytes of the signature. */
bool looksLikePng (const juce::MemoryBlock& data)
{
    return data.getSize() >= 4 && std::memcmp (data.getData(), "\x89PNG", 4) == 0;
}

/** What makes JUCE hand the data to its JPEG reader: the start-of-image marker. */
bool looksLikeJpeg (const juce::MemoryBlock& data)
{
    return data.getSize() >= 2 && std::memcmp (data.getData(), "\xff\xd8", 2) == 0;
}

struct JpegErrors
{
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

void stopJpeg (j_common_ptr info)
{
    std::longjmp (reinterpret_cast<JpegErrors*> (info->err)->jump, 1);
}

/** A warning about damaged data fails the picture as an error does; other messages are dropped. */
void onJpegMessage (j_common_ptr info, int level)
{
    if (level < 0)
        stopJpeg (info);
}

void dropJpegMessage (j_common_ptr) {}

/**
    Decodes into pixels (RGB rows). Holds nothing that needs destroying between the jump target
    and libjpeg, so leaving by longjmp on an error is sound.
*/
bool readJpeg (const juce::MemoryBlock& data, std::vector<unsigned char>& pixels, int& width, int& height)
{
    jpeg_decompress_struct info {};
    JpegErrors errors {};
    info.err = jpeg_std_error (&errors.manager);
    errors.manager.error_exit = stopJpeg;
    errors.manager.emit_message = onJpegMessage;
    errors.manager.output_message = dropJpegMessage;

    if (setjmp (errors.jump) != 0)
    {
        jpeg_destroy_decompress (&info);
        return false;
    }

    jpeg_create_decompress (&info);
    jpeg_mem_src (&info, static_cast<const unsigned char*> (data.getData()), static_cast<unsigned long> (data.getSize()));
    jpeg_read_header (&info, TRUE);
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress (&info);

    width = static_cast<int> (info.output_width);
    height = static_cast<int> (info.output_height);
    pixels.resize (static_cast<size_t> (info.output_width) * info.output_height * 3);

    while (info.output_scanline < info.output_height)
    {
        auto* row = pixels.data() + static_cast<size_t> (info.output_scanline) * info.output_width * 3;
        jpeg_read_scanlines (&info, &row, 1);
    }

    jpeg_finish_decompress (&info);
    jpeg_destroy_decompress (&info);
    return true;
}

/** An image from tightly packed RGB (3 channels) or straight-alpha RGBA (4 channels) rows. */
juce::Image imageFromPixels (const std::vector<unsigned char>& pixels, int width, int height, int channels)
{
    juce::Image image (channels == 4 ? juce::Image::ARGB : juce::Image::RGB, width, height, false);
    const juce::Image::BitmapData bitmap (image, juce::Image::BitmapData::writeOnly);

    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            const auto* p = pixels.data() + (static_cast<size_t> (y) * static_cast<size_t> (width) + static_cast<size_t> (x)) * static_cast<size_t> (channels);
            bitmap.setPixelColour (x, y, juce::Colour (p[0], p[1], p[2], channels == 4 ? p[3] : juce::uint8 { 255 }));
        }
    }

    return image;
}

juce::Image decodeJpeg (const juce::MemoryBlock& data)
{
    std::vector<unsigned char> pixels;
    int width = 0, height = 0;

    if (! readJpeg (data, pixels, width, height))
        return {};

    return imageFromPixels (pixels, width, height, 3);
}

juce::Image decodePng (const juce::MemoryBlock& data)
{
    png_image png {};
    png.version = PNG_IMAGE_VERSION;

    // The simplified reader frees its state itself whenever it fails and after it finished.
    if (png_image_begin_read_from_memory (&png, data.getData(), data.getSize()) == 0)
        return {};

    png.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> pixels (PNG_IMAGE_SIZE (png));

    if (png_image_finish_read (&png, nullptr, pixels.data(), 0, nullptr) == 0)
        return {};

    return imageFromPixels (pixels, static_cast<int> (png.width), static_cast<int> (png.height), 4);
}
} // namespace

juce::Image AssetImageDecoder::load (const juce::File& file)
{
    juce::MemoryBlock data;

    if (! file.existsAsFile() || ! file.loadFileAsData (data))
        return {};

    if (looksLikePng (data))
        return decodePng (data);

    if (looksLikeJpeg (data))
        return decodeJpeg (data);

    juce::MemoryInputStream stream (data, false);
    return juce::ImageFileFormat::loadFrom (stream);
}
