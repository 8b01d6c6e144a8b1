/*
 * Checks that a picture file is judged by its opening bytes. With a known extension the content
 * must match that format; with an unknown or missing one, a signature of any supported format will
 * do. A table is written to disk case by case, and the signature helpers are then tried directly
 * on memory.
 */
#include "AssetFixtures.h"
#include "TemporaryFolder.h"
#include "assets/ImageAssetFile.h"

#include <gtest/gtest.h>

using namespace AssetFixtures;

namespace
{
const std::string jpeg = bytes ({ 0xff, 0xd8, 0xff, 0xe0, 0, 16 });
const std::string gif = "GIF89a" + bytes ({ 1, 0, 1, 0 });
// Bytes 4 to 7 are a length that varies from file to file, so the format shows only in RIFF at 0
// and WEBP at 8, twelve bytes in all.
const std::string webp = "RIFF" + bytes ({ 8, 0, 0, 0 }) + "WEBPVP8 ";
const std::string bmp = "BM" + bytes ({ 0x3a, 0, 0, 0 });
} // namespace

TEST (ImageAssetFile, judgesTheHeadByTheExtensionOrByAnyKnownFormat)
{
    struct Case
    {
        const char* name;
        std::string content;
        bool valid;
    };

    // A real JPEG named cover.png is refused, while the same bytes named cover.dat pass, as
    // nothing there contradicts them. Seven of the eight PNG signature bytes are not enough, and a
    // RIFF file that goes on with WAVE is no picture.
    const Case cases[] = {
        { "cover.png", pngHead(), true },
        { "cover.PNG", pngHead(), true },
        { "cover.png", jpeg, false },
        { "cover.png", pngHead().substr (0, 7), false },
        { "cover.jpg", jpeg, true },
        { "cover.jpeg", jpeg, true },
        { "cover.gif", "GIF87a" + bytes ({ 1, 0 }), true },
        { "cover.gif", gif, true },
        { "cover.gif", "GIF89", false },
        { "cover.webp", webp, true },
        { "cover.webp", "RIFF" + bytes ({ 8, 0, 0, 0 }) + "WAVE", false },
        { "cover.bmp", bmp, true },
        { "cover.bmp", "B", false },
        { "cover.png", "\r\n<html><body>Not found</body></html>", false },
        { "cover.dat", pngHead(), true },
        { "cover.dat", jpeg, true },
        { "cover.dat", gif, true },
        { "cover.dat", webp, true },
        { "cover.dat", bmp, true },
        { "cover", pngHead(), true },
        { "cover.dat", "plain text", false },
        { "cover.png", "", false },
    };

    TemporaryFolder folder;
    int index = 0;

    for (const auto& c : cases)
    {
        // The running number names a folder per case, because many cases share a file name.
        const auto file = writeFile (folder.getChildFile (juce::String (index++)).getChildFile (c.name), c.content);
        EXPECT_EQ (ImageAssetFile::isValid (file), c.valid) << c.name << " case " << index - 1;
    }
}

TEST (ImageAssetFile, signatureHelpersNeedTheWholeSignature)
{
    // The helpers must go by the length given and not by what lies in memory: the GIF has its full
    // signature, yet a length of 5 fails. The null pointer with length 12 shows that the pointer
    // is checked as well as the length.
    EXPECT_TRUE (ImageAssetFile::hasGifSignature (gif.data(), static_cast<int> (gif.size())));
    EXPECT_FALSE (ImageAssetFile::hasGifSignature (gif.data(), 5));
    EXPECT_FALSE (ImageAssetFile::hasGifSignature (nullptr, 0));
    EXPECT_TRUE (ImageAssetFile::hasWebpSignature (webp.data(), 12));
    EXPECT_FALSE (ImageAssetFile::hasWebpSignature (webp.data(), 11));
    EXPECT_FALSE (ImageAssetFile::hasWebpSignature (nullptr, 12));
}
