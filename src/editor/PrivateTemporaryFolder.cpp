#include "editor/PrivateTemporaryFolder.h"

#include <cstdlib>

namespace
{
juce::File createFolder()
{
    auto pattern = juce::File::getSpecialLocation (juce::File::tempDirectory)
                       .getChildFile ("melodrift-XXXXXX")
                       .getFullPathName()
                       .toStdString();

    // mkdtemp creates the folder with mode 0700 and fails rather than reuse an existing name.
    if (::mkdtemp (pattern.data()) == nullptr)
        return {};

    return juce::File (pattern);
}
} // namespace

PrivateTemporaryFolder::PrivateTemporaryFolder()
    : folder (createFolder())
{
}

PrivateTemporaryFolder::~PrivateTemporaryFolder()
{
    if (folder != juce::File())
        folder.deleteRecursively();
}
