#pragma once

#include <cstdint>
#include <string>

/**
    Where the asset library reports problems found in the server's catalogue. The application
    shows each one in a warning message box titled after its type; tests record them.

    show() may be called from any thread and must return at once (an implementation that shows
    something hands that to the message thread itself).
*/
class AlertBase
{
public:
    enum class AlertType : int32_t
    {
        UnknownSampleType = 0,
        UnreferencedAudioFile = 1,
        JsonError = 2,
        CannotFetchFxSample = 3
    };

    virtual ~AlertBase() = default;

    virtual void show (AlertType type, std::string message) = 0;

    /** The message box title of a type; empty outside the enumeration. */
    static std::string getTitle (AlertType type);
};
