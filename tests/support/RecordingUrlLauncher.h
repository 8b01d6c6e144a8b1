#pragma once

#include "services/UrlLauncher.h"

/** Records every page the program would open and makes itself current while it lives. */
class RecordingUrlLauncher final : public UrlLauncher
{
public:
    bool open (const juce::String& address) override
    {
        opened.add (address);
        return true;
    }

    juce::StringArray opened;

private:
    ScopedOverride scope { *this };
};
