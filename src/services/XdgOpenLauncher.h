#pragma once

#include "services/UrlLauncher.h"

/**
    The production launcher: runs "xdg-open <address>" with an argument list (never through a
    shell, so no address can change what runs), detached so that no child is left to reap.
*/
class XdgOpenLauncher final : public UrlLauncher
{
public:
    bool open (const juce::String& address) override;

    /** The full path of "xdg-open" found on PATH at this moment, empty when there is none. */
    static juce::String findProgram();
};
