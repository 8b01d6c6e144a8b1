/*
 * Judges an image file by comparing its leading bytes with format signatures. isValid reads the
 * head, and the lower-cased extension then picks which signature test has to pass. The GIF and
 * WebP tests take a plain pointer and count, so they also work on bytes that did not come from a
 * file.
 */
#include "assets/ImageAssetFile.h"

#include "assets/AssetFileHead.h"

#include <cstring>

namespace
{
using Head = std::vector<unsigned char>;

bool isPng (const Head& head)
{
    return AssetFileHead::startsWith (head, { 0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a });
}

bool isJpeg (const Head& head)
{
    return AssetFileHead::startsWith (head, { 0xff, 0xd8, 0xff });
}

bool isGif (const Head& head)
{
    return ImageAssetFile::hasGifSignature (reinterpret_cast<const char*> (head.data()), static_cast<int> (head.size()));
}

bool isWebp (const Head& head)
{
    return ImageAssetFile::hasWebpSignature (reinterpret_cast<const char*> (head.data()), static_cast<int> (head.size()));
}

bool isBmp (const Head& head)
{
    return AssetFileHead::startsWith (head, { 'B', 'M' });
}

bool headMatchesImageExtension (const Head& head, const juce::String& extension)
{
    // Extensions carry their leading dot, so "PHOTO.JPG" arrives here as ".jpg".
    if (extension == ".png")
        return isPng (head);

    if (extension == ".jpg" || extension == ".jpeg")
        return isJpeg (head);

    if (extension == ".gif")
        return isGif (head);

    if (extension == ".webp")
        return isWebp (head);

    if (extension == ".bmp")
        return isBmp (head);

    return isPng (head) || isJpeg (head) || isGif (head) || isWebp (head) || isBmp (head);
}
} // namespace

bool ImageAssetFile::isValid (const juce::File& file)
{
    const auto head = AssetFileHead::read (file);
    return head.has_value() && headMatchesImageExtension (*head, file.getFileExtension().toLowerCase());
}

bool ImageAssetFile::hasGifSignature (const char* bytes, int count)
{
    return bytes != nullptr && count >= 6
           && (std::memcmp (bytes, "GIF87a", 6) == 0 || std::memcmp (bytes, "GIF89a", 6) == 0);
}

bool ImageAssetFile::hasWebpSignature (const char* bytes, int count)
{
    // Bytes 4 to 7 hold the RIFF size, which varies by file, so they are skipped. The count is
    // tested first so that memcmp stays inside the buffer.
    return bytes != nullptr && count >= 12 && std::memcmp (bytes, "RIFF", 4) == 0 && std::memcmp (bytes + 8, "WEBP", 4) == 0;
}
