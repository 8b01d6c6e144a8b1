#pragma once

#include <juce_core/juce_core.h>

/**
    A folder of this process alone under the system's temporary folder: created with a fresh
    unique name and owner-only access, so files written into it under fixed names cannot be
    replaced, read or redirected through links by other users or other runs. Removed with its
    content when the object goes.

    Thread: construct and destroy on one thread; the folder itself may be used from any.
*/
class PrivateTemporaryFolder
{
public:
    PrivateTemporaryFolder();
    ~PrivateTemporaryFolder();

    /** The folder, or a default File when it could not be created. */
    const juce::File& getFolder() const noexcept { return folder; }

private:
    juce::File folder;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PrivateTemporaryFolder)
};
