/*
 * Compares the first bytes of a file with the signature that belongs to its extension. A file for
 * which AssetFileHead::read gives no value fails whatever its extension is.
 */
#include "assets/AudioSampleFile.h"

#include "assets/AssetFileHead.h"

namespace
{
bool hasMpegFrameSync (const std::vector<unsigned char>& head)
{
    // The pair may lie at any offset, not just at the start. Writing i + 1 on the left keeps an
    // empty head from wrapping size() - 1 round.
    for (size_t i = 0; i + 1 < head.size(); ++i)
        if (head[i] == 0xff && head[i + 1] >= 0xe0)
            return true;

    return false;
}

bool headMatchesAudioExtension (const std::vector<unsigned char>& head, const juce::String& extension)
{
    using Head = AssetFileHead;

    if (extension == ".flac")
        return Head::startsWith (head, { 'f', 'L', 'a', 'C' });

    // Bytes 4 to 7 hold the chunk size, so the form type is compared at offset 8.
    if (extension == ".wav")
        return Head::startsWith (head, { 'R', 'I', 'F', 'F' }) && Head::startsWith (head, { 'W', 'A', 'V', 'E' }, 8);

    if (extension == ".aif" || extension == ".aiff")
        return Head::startsWith (head, { 'F', 'O', 'R', 'M' })
               && (Head::startsWith (head, { 'A', 'I', 'F', 'F' }, 8) || Head::startsWith (head, { 'A', 'I', 'F', 'C' }, 8));

    if (extension == ".ogg")
        return Head::startsWith (head, { 'O', 'g', 'g', 'S' });

    if (extension == ".mp3")
        return Head::startsWith (head, { 'I', 'D', '3' }) || hasMpegFrameSync (head);

    return true;
}
} // namespace

bool AudioSampleFile::isValid (const juce::File& file)
{
    const auto head = AssetFileHead::read (file);
    return head.has_value() && headMatchesAudioExtension (*head, file.getFileExtension().toLowerCase());
}
