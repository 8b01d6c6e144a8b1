#include "services/XdgOpenLauncher.h"

#include "RecordingUrlLauncher.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{
/** Puts a stub "xdg-open" first on PATH that writes its arguments, one per line, to a log. */
class StubXdgOpen
{
public:
    StubXdgOpen()
    {
        const auto script = folder.getChildFile ("xdg-open");
        // The arguments go to a .tmp file that is then renamed, so the log appears only when
        // complete and a reader polling for it cannot see half of it.
        script.replaceWithText ("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" + log().getFullPathName() + ".tmp\"\n"
                                "mv \"" + log().getFullPathName() + ".tmp\" \"" + log().getFullPathName() + "\"\n",
                                false, false, "\n");
        chmod (script.getFullPathName().toRawUTF8(), 0755);

        const auto* path = std::getenv ("PATH");
        previousPath = path != nullptr ? path : "";
        // The old PATH stays behind the stub's folder because the script itself still needs mv.
        setenv ("PATH", (folder.getFullPathName() + ":" + previousPath).toRawUTF8(), 1);
    }

    ~StubXdgOpen() { setenv ("PATH", previousPath.toRawUTF8(), 1); }

    juce::File log() const { return folder.getChildFile ("opened.txt"); }

    /** The arguments the stub received, once it has run (it runs detached). */
    juce::StringArray waitForArguments() const
    {
        // Polls for at most 500 x 10 ms, about 5 seconds; if the log never appears, the result is
        // an empty array and the caller's comparison fails.
        for (int i = 0; i < 500 && ! log().existsAsFile(); ++i)
            juce::Thread::sleep (10);
        return juce::StringArray::fromLines (log().loadFileAsString().trimEnd());
    }

    juce::File sideEffect() const { return folder.getChildFile ("pwned"); }

private:
    TemporaryFolder temporary;
    // Initialised from temporary, so it must be declared after it.
    juce::File folder { temporary.getFolder() };
    juce::String previousPath;
};
} // namespace

TEST (XdgOpenLauncher, handsTheAddressOverAsOneArgumentWithoutAShell)
{
    StubXdgOpen stub;
    const juce::String address = "https://example.com/form?q=$(touch " + stub.sideEffect().getFullPathName()
                                 + ");`touch x`&a='\"|b";
    // Spaces are refused by the address policy, so the shell words above use no space.
    const auto hostile = address.replace (" ", "%20");

    EXPECT_TRUE (XdgOpenLauncher().open (hostile));

    // The stub writes one line per argument, so an address split in two would give two entries and
    // fail here.
    EXPECT_EQ (stub.waitForArguments(), juce::StringArray (hostile));
    EXPECT_FALSE (stub.sideEffect().exists());
}

TEST (XdgOpenLauncher, refusesAddressesThePolicyRefusesAndReportsAMissingProgram)
{
    {
        StubXdgOpen stub;
        for (const auto* refused : { "file:///etc/passwd", "http://example.com/", "--help", "", "javascript:alert(1)" })
            EXPECT_FALSE (XdgOpenLauncher().open (refused)) << refused;

        // The stub runs detached, so a wrongly started one needs a moment to write its log before
        // its absence means anything.
        juce::Thread::sleep (100);
        EXPECT_FALSE (stub.log().exists());
    }

    TemporaryFolder empty;
    const juce::String previous = std::getenv ("PATH");
    // PATH now holds nothing but an empty folder, so even an installed xdg-open cannot be found.
    setenv ("PATH", empty.getFolder().getFullPathName().toRawUTF8(), 1);
    EXPECT_TRUE (XdgOpenLauncher::findProgram().isEmpty());
    EXPECT_FALSE (XdgOpenLauncher().open ("https://example.com/"));
    setenv ("PATH", previous.toRawUTF8(), 1);
}

TEST (UrlLauncher, aRecordingLauncherReplacesTheDesktopWhileItLives)
{
    auto* production = &UrlLauncher::current();
    {
        RecordingUrlLauncher recording;
        EXPECT_TRUE (UrlLauncher::current().open ("https://example.com/faq"));
        EXPECT_EQ (recording.opened, juce::StringArray ("https://example.com/faq"));
    }
    EXPECT_EQ (&UrlLauncher::current(), production);
}
