#pragma once

#include <juce_core/juce_core.h>

/**
    Opens a web page in the desktop's browser. Every page the program shows (help pages,
    forms, the download page) goes through the current launcher, so that tests can record what
    would open instead of starting a browser.

    Only addresses that AddressPolicy allows are opened; anything else is refused.

    Thread: the current launcher is swapped only while no other thread opens pages (test set-up).
*/
class UrlLauncher
{
public:
    virtual ~UrlLauncher() = default;

    /** True when the page was handed to the desktop; false when refused or nothing could start. */
    virtual bool open (const juce::String& address) = 0;

    //==============================================================================
    /** The launcher every page of the program goes through. */
    static UrlLauncher& current() noexcept;

    /** Makes another launcher current until it goes out of scope (tests). */
    class ScopedOverride
    {
    public:
        explicit ScopedOverride (UrlLauncher& launcher) noexcept;
        ~ScopedOverride();

        ScopedOverride (const ScopedOverride&) = delete;
        ScopedOverride& operator= (const ScopedOverride&) = delete;

    private:
        UrlLauncher* previous;
    };
};
