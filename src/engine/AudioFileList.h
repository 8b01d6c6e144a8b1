#pragma once

#include <vector>

class AudioFile;

/**
    A list of borrowed sample pointers in a meaningful order; it never owns or frees them and
    copies share them. The engine receives and keeps its candidate samples in this form.
*/
class AudioFileList
{
public:
    AudioFileList() = default;
    explicit AudioFileList (std::vector<AudioFile*> filesToUse);

    /** A copy with file appended at the end; a null file is not appended. */
    AudioFileList operator+ (AudioFile* const& file) const;

    std::vector<AudioFile*> files;
};
