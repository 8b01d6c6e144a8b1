#pragma once

#include <juce_core/juce_core.h>

class Server;

/**
    The check for a newer release, made once per run: the server is asked for the latest version
    and, when it names a newer dotted version than the program's own, an alert offers the download
    page. "Download" opens that page and asks the application to quit; "Later" (or Escape) closes
    the alert. A failed request, an answer without a version or a version that is not newer shows
    nothing.

    Versions are compared part by part (parts between dots, read as decimal numbers the way
    atoi reads them, saturating at the int range; a missing or empty part is 0).

    Thread: start() on any thread; the server's answer is compared on the request's thread and the
    offer runs on the message thread.
*/
struct VersionCheck
{
    /** Asks the server for the latest version; a newer one is offered later on the message thread. */
    static void start (Server& server);

    /** Whether received names a newer version than own. */
    static bool isNewer (const juce::String& received, const juce::String& own);

    /** One part of a version: leading blanks, an optional sign and the digits up to the first other
        character; 0 without digits; held to the int range however long the digits run. */
    static int readPart (const juce::String& part);

    /** Runs the update alert modally for the received version text. Message thread. */
    static void offer (const juce::String& version);
};
