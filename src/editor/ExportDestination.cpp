/*
 * Holds the checks that the export runs on a chosen path before writing, from free space to
 * overwriting.
 */
#include "editor/ExportDestination.h"

#include <sys/stat.h>

juce::int64 ExportDestination::bytesFreeOnVolume (const juce::File& file)
{
    return file.getBytesFreeOnVolume();
}

bool ExportDestination::hasRoomForExport (juce::int64 freeBytes) noexcept
{
    // 1,073,741,824 free bytes pass and one byte less fails.
    return freeBytes < 0 || freeBytes >= requiredFreeBytes;
}

juce::File ExportDestination::withSourceExtension (const juce::File& chosen, const juce::File& source)
{
    const auto extension = source.getFileExtension();
    return chosen.getFileExtension().equalsIgnoreCase (extension) ? chosen : chosen.withFileExtension (extension);
}

bool ExportDestination::isSameFile (const juce::File& a, const juce::File& b)
{
    struct stat first
    {
    }, second{};
    // stat follows links; a missing file matches nothing, not even itself.
    return ::stat (a.getFullPathName().toRawUTF8(), &first) == 0 && ::stat (b.getFullPathName().toRawUTF8(), &second) == 0 && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

bool ExportDestination::replacesAnotherFile (const juce::File& chosen, const juce::File& destination)
{
    // An unchanged name is settled first, without touching the disk.
    return destination != chosen && destination.exists() && !isSameFile (chosen, destination);
}
