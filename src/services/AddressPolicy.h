#pragma once

#include <juce_core/juce_core.h>

/**
    Which addresses the program may talk to: https to any host, plain http only to a loopback
    host (127.0.0.0/8, ::1, localhost), so that nothing but a local test server is ever reached
    without encryption.
*/
class AddressPolicy
{
public:
    static bool isAllowed (const juce::String& address);

    static bool isLoopbackHost (const juce::String& host);
};
