#pragma once

#include <juce_core/juce_core.h>

/**
    A folder of this process alone under the system's temporary folder: created with a fresh
    unique name and owner-only access, so files written into it under fixed names cannot be
    replaced, read or redirected through links by other users or other runs. Removed with its
    content when the object goes.

    The object holds an exclusive lock on its folder for its whole life, so another process can
    tell a folder in use from one whose owner was killed or crashed: removeAbandoned takes those.

    Thread: construct and destroy on one thread; the folder itself may be used from any.
*/
class PrivateTemporaryFolder
{
public:
    PrivateTemporaryFolder();
    ~PrivateTemporaryFolder();

    /** The folder, or a default File when it could not be created. */
    const juce::File& getFolder() const noexcept { return folder; }

    /** Removes the folders of this kind that this user's processes left behind when they ended
        without removing them; folders still held by a live process stay. */
    static void removeAbandoned();

private:
    juce::File folder;
    int lock = -1; ///< the folder, open and exclusively locked while this object lives

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PrivateTemporaryFolder)
};
