/*
 * Writes image bytes to a file and checks what AssetImageDecoder::load makes of them. The first
 * test runs good, cut and foreign data through one file name and expects either the full picture
 * size or an invalid image. The second compares single pixels after a PNG round trip, where alpha
 * costs some colour precision. Small helpers turn pictures and text into the raw bytes.
 */
#include "TemporaryFolder.h"
#include "assets/AssetImageDecoder.h"

#include <gtest/gtest.h>

namespace
{
// The rvalue reference lets a temporary format object be passed to the non-const
// writeImageToStream. A failed write is recorded with EXPECT, since ASSERT cannot be used in a
// function that returns a value.
juce::MemoryBlock encode (juce::ImageFileFormat&& format, const juce::Image& image)
{
    juce::MemoryOutputStream stream;
    EXPECT_TRUE (format.writeImageToStream (image, stream));
    return stream.getMemoryBlock();
}

juce::MemoryBlock blockOf (const std::string& text)
{
    return { text.data(), text.size() };
}
} // namespace

TEST (AssetImageDecoder, decodesWhatItCanAndFailsCleanlyOnDamagedData)
{
    // Width and height differ so that swapped dimensions would show.
    juce::Image picture (juce::Image::ARGB, 3, 2, true);
    picture.setPixelAt (1, 1, juce::Colour (0x80ff0000));
    picture.setPixelAt (2, 0, juce::Colour (0xff1d9965));

    const auto png = encode (juce::PNGImageFormat(), picture);
    const auto signature = std::string ("\x89PNG\r\n\x1a\n", 8);

    struct Case
    {
        const char* what;
        juce::MemoryBlock data;
        bool decodes;
    };

    const Case cases[] = {
        { "PNG", png, true },
        { "JPEG", encode (juce::JPEGImageFormat(), picture), true },
        { "PNG signature, then garbage", blockOf (signature + "garbage that is no chunk at all"), false },
        { "PNG cut in half", juce::MemoryBlock (png.getData(), png.getSize() / 2), false },
        { "the start of a PNG signature only", blockOf ("\x89PNG and then text"), false },
        { "JPEG signature, then garbage", blockOf (std::string ("\xff\xd8\xff\xe0", 4) + "garbage that is no segment at all"), false },
        { "JPEG cut in half", [&] { const auto jpeg = encode (juce::JPEGImageFormat(), picture); return juce::MemoryBlock (jpeg.getData(), jpeg.getSize() / 2); }(), false },
        { "GIF signature, then garbage", blockOf ("GIF89a and then nothing an image needs"), false },
        { "a page", blockOf ("<html>not found</html>"), false },
        { "nothing", juce::MemoryBlock(), false },
    };

    TemporaryFolder folder;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Every case uses the .png name, so the JPEG case passes only if the content decides and
        // not the extension.
        const auto file = folder.getFolder().getChildFile ("cover.png");
        // replaceWithData deletes the file when given zero bytes, so the case without data loads a
        // missing file.
        ASSERT_TRUE (file.replaceWithData (c.data.getData(), c.data.getSize()));

        const auto image = AssetImageDecoder::load (file);

        EXPECT_EQ (image.isValid(), c.decodes);

        if (c.decodes)
        {
            EXPECT_EQ (image.getWidth(), 3);
            EXPECT_EQ (image.getHeight(), 2);
        }
    }

    const auto decoded = AssetImageDecoder::load (folder.getFolder().getChildFile ("missing.png"));
    EXPECT_FALSE (decoded.isValid());
}

TEST (AssetImageDecoder, keepsColoursAndTransparencyOfAPng)
{
    juce::Image picture (juce::Image::ARGB, 2, 1, true);
    picture.setPixelAt (0, 0, juce::Colour (0x80ff0000));
    picture.setPixelAt (1, 0, juce::Colour (0xff1d9965));

    TemporaryFolder folder;
    const auto file = folder.getFolder().getChildFile ("cover.png");
    {
        // The block closes the stream, and so flushes the PNG to disk, before load reads it.
        juce::FileOutputStream stream (file);
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (picture, stream));
    }

    const auto image = AssetImageDecoder::load (file);

    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (image.getPixelAt (1, 0), juce::Colour (0xff1d9965));
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0x80);
    // Half-transparent pixels are stored premultiplied, so their colour comes back within rounding.
    EXPECT_NEAR (image.getPixelAt (0, 0).getRed(), 0xff, 5);
    EXPECT_EQ (image.getPixelAt (0, 0).getGreen(), 0);
    EXPECT_EQ (image.getPixelAt (0, 0).getBlue(), 0);
}
