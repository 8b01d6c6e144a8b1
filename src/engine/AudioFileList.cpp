/*
 * Extends a list of borrowed sample pointers by value, so the left operand keeps its contents.
 */
#include "engine/AudioFileList.h"

AudioFileList::AudioFileList (std::vector<AudioFile*> filesToUse)
    : files (std::move (filesToUse))
{
}

AudioFileList AudioFileList::operator+ (AudioFile* const& file) const
{
    auto result = *this;

    if (file != nullptr)
        result.files.push_back (file);

    return result;
}
